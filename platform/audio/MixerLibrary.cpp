/*
 * Looks up the mixer's functions by name in a shared library and hands out one table of pointers
 * for the process, or the reason there is none.
 */
#include "platform/audio/MixerLibrary.h"

#include "platform/util/SharedLibrary.h"

namespace platform {

namespace {

OpenedLibrary<MixerLibrary> Open()
{
    SharedLibrary shared(MODSHELF_MIXER_SONAME);
    MixerLibrary m{};
    // The chain stops at the first symbol that fails, and one failure rejects the whole table, so
    // callers need not test single pointers.
    bool bound =
        shared.IsOpen() && shared.Bind(m.OpenAudio, "Mix_OpenAudio") && shared.Bind(m.CloseAudio, "Mix_CloseAudio") &&
        shared.Bind(m.AllocateChannels, "Mix_AllocateChannels") && shared.Bind(m.QueryFormat, "Mix_QuerySpec") &&
        shared.Bind(m.LoadWAV_RW, "Mix_LoadWAV_RW") && shared.Bind(m.FreeChunk, "Mix_FreeChunk") &&
        shared.Bind(m.Playing, "Mix_Playing") && shared.Bind(m.GroupOldest, "Mix_GroupOldest") &&
        shared.Bind(m.Volume, "Mix_Volume") && shared.Bind(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    if (!bound)
        return {std::nullopt, shared.Error()};
    return {m, {}};
}

} // namespace

const MixerLibrary* OpenMixerLibrary(std::string* error) { return OpenOnce<MixerLibrary>(Open, error); }

} // namespace platform
