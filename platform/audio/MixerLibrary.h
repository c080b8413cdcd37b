#pragma once

// SDL2_mixer, opened on first use rather than linked (see platform/util/SharedLibrary.h): it pulls in the decoders
// and synthesisers of every sound format it knows, which a run that plays no sound never needs. Only the calls the
// audio system makes are bound.

#include <SDL_mixer.h>

#include <string>

namespace platform {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_QuerySpec) QueryFormat;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_GroupOldest) GroupOldest;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
};

// The library, opened by the first call in the process (from any thread; later calls wait for it and get the same
// answer); null when it cannot be opened, with `error` (when given) saying why.
const MixerLibrary* OpenMixerLibrary(std::string* error = nullptr);

} // namespace platform
