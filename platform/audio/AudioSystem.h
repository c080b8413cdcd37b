#pragma once

// The audio device and the clips of the assets, one per engine (a service; AudioSource finds it there). The device is
// opened once through SDL2_mixer: when this is constructed (Open::AtOnce), or at the first call that needs it
// (Open::OnFirstUse: IsDeviceOpen, ClipLength, PlayOneShot), so that a run that plays nothing neither loads the
// mixer nor waits for its thread at the end. When it cannot be opened (no device, an unknown driver, no mixer
// library) one error entry is written, at that moment, and everything stays silent but keeps working: no clip is
// loaded, no one-shot starts, and no further entry is written about audio. Headless runs select SDL's dummy driver
// (SDL_AUDIODRIVER=dummy in the environment, set before the device opens): it mixes into nothing in real time, so
// clips load and play exactly as in a window.
// Clips are loaded on first use and kept until this is destroyed. A clip that cannot be read (a missing or damaged
// file, a path leaving the assets, an empty clip field) is reported once, as an error entry naming it, and plays as
// silence from then on. UI thread only; the mixer's own thread never calls into this class.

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

    explicit AudioSystem(std::filesystem::path assetsRoot, Open open = Open::AtOnce);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the device first if it is still to be opened.
    bool IsDeviceOpen();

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

    void OpenDevice();
    const Clip& Load(const std::string& file);

    ThreadChecker uiThread;
    std::filesystem::path assetsRoot;
    // Set while the device waits for its first use.
    bool openPending = false;
    // Non-null once the mixer library is open.
    const MixerLibrary* mixer = nullptr;
    bool subsystemUp = false;
    bool deviceOpen = false;
    // Bytes of mixed audio per second in the device's format, for clip lengths.
    double bytesPerSecond = 0;
    std::map<std::string, Clip, std::less<>> clips;
};

} // namespace platform
