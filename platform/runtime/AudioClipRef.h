#pragma once

// A sound as a scene field holds it: the path of a WAV file under the assets. Scene files write "sounds/click.wav";
// null or a missing key leaves the field empty. The samples are loaded by the audio system's clip cache on first
// use; a file that cannot be read plays as silence.

#include <string>

namespace platform {

struct AudioClipRef {
    std::string file;

    bool IsEmpty() const { return file.empty(); }
    friend bool operator==(const AudioClipRef&, const AudioClipRef&) = default;
};

} // namespace platform
