#pragma once

// The audio device and the clips of the assets, one per engine (a service; AudioSource finds it there). The device is
// opened through SDL2_mixer when this is constructed (Open::AtOnce), or at the first call that needs it
// (Open::OnFirstUse: IsDeviceOpen, ClipLength, PlayOneShot), so that a run that plays nothing neither loads the
// mixer nor waits for its thread at the end. It is closed again, with SDL's audio subsystem, once nothing has
// sounded for IdleSeconds (CloseWhenIdle, which a window calls while its page stands still), because an open device
// wakes a thread to mix silence dozens of times a second even while nothing plays; the next sound, or
// PrepareForSound when a finger presses, opens it again. When it cannot be opened (no device, an unknown driver, no mixer library) one error
// entry is written, at that moment, and everything stays silent for the rest of the run but keeps working: no clip
// is loaded, no one-shot starts, and no further entry is written about audio. Headless runs select SDL's dummy
// driver (SDL_AUDIODRIVER=dummy in the environment, set before the device opens): it mixes into nothing in real
// time, so clips load and play exactly as in a window.
// Clips are loaded on first use and kept until this is destroyed, across closes (again when a reopened device mixes
// in another format). A clip that cannot be read (a missing or damaged file, a path leaving the assets, an empty
// clip field) is reported once, as an error entry naming it, and plays as silence from then on. Sounding time is
// counted on Time::Realtime(). UI thread only; the mixer's own thread never calls into this class.

#include "platform/base/ThreadChecker.h"
#include "platform/runtime/AudioClipRef.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct Mix_Chunk;

namespace platform {

struct MixerLibrary;

class AudioSystem {
public:
    // One-shots that may sound at once; when all are busy, a new one takes over the one that started first.
    static constexpr int Channels = 16;

    enum class Open { AtOnce, OnFirstUse };

    // How long the device stays open after the last one-shot ended or the last PrepareForSound, so that a person
    // tapping through pages does not have it opened for every click.
    static constexpr double IdleSeconds = 2.0;

    explicit AudioSystem(std::filesystem::path assetsRoot, Open open = Open::AtOnce);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the device first if it is closed; false when it cannot be opened.
    bool IsDeviceOpen();
    // Whether the device is open at this moment, without opening it.
    bool HoldsDevice() const { return state == State::Open; }
    // Opens the device ahead of a sound that may follow (a finger is down: its click comes when it lifts), so that
    // the sound does not wait for the device.
    void PrepareForSound();
    // Closes the device once nothing has sounded for IdleSeconds. It waits for the mixer's thread to drain (two
    // mixing periods, about 50 ms), so it is called when no frame is due.
    void CloseWhenIdle();

    // The clip's length in seconds, loading it on first use; nothing when it plays as silence.
    std::optional<double> ClipLength(const AudioClipRef& clip);

    struct OneShot {
        // The mixer channel it sounds on.
        int channel;
        // The clip's length in seconds.
        double length;
    };
    // Starts the clip once at `volume` (clamped to 0..1; 0 still plays, inaudibly). Nothing when it plays as silence.
    [[nodiscard]] std::optional<OneShot> PlayOneShot(const AudioClipRef& clip, float volume);

    // The mixer's volume for 0..1, in 0..MIX_MAX_VOLUME; anything not a number counts as 0.
    static int MixerVolume(float volume);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct Clip {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
        double length = 0;
    };

    // Closed: not open yet, or closed while idle. Failed: an open failed, and the run stays silent.
    enum class State { Closed, Open, Failed };
    // The device's format; clips are converted to it when they load.
    struct Format {
        int frequency = 0;
        int channels = 0;
        unsigned format = 0;
        bool operator==(const Format&) const = default;
    };

    void OpenDevice();
    void CloseDevice();
    void KeepOpenUntil(double realtime);
    const Clip& Load(const std::string& file);

    ThreadChecker uiThread;
    std::filesystem::path assetsRoot;
    State state = State::Closed;
    // Non-null once the mixer library is open.
    const MixerLibrary* mixer = nullptr;
    Format format;
    // Bytes of mixed audio per second in the device's format, for clip lengths.
    double bytesPerSecond = 0;
    // Time::Realtime() from which the device may close.
    double idleFrom = 0;
    std::map<std::string, Clip, std::less<>> clips;
};

} // namespace platform
