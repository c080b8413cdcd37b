"""Makes the button click the app plays, with nothing but the standard library.

Writes assets/sounds/click.wav (or the file given as the first argument): 40 ms of 16-bit mono PCM at 44.1 kHz, a
2.4 kHz tone over a 900 Hz body that fades out quickly, with a 1 ms fade-in so the start does not pop. The output is
deterministic, so a second run gives a byte-identical file.
"""

import math
import os
import struct
import sys
import wave

RATE = 44100
LENGTH = 0.040
ATTACK = 0.001
PEAK = 0.6


def sample(t):
    envelope = min(t / ATTACK, 1.0) * math.exp(-t / 0.008)
    tone = 0.7 * math.sin(2 * math.pi * 2400 * t) + 0.3 * math.sin(2 * math.pi * 900 * t)
    return PEAK * envelope * tone


def write_click(path):
    count = round(RATE * LENGTH)
    frames = b"".join(struct.pack("<h", round(32767 * sample(i / RATE))) for i in range(count))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds", "click.wav")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    write_click(path)
    print("wrote " + os.path.normpath(path))


if __name__ == "__main__":
    main()
