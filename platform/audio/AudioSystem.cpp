#include "platform/audio/AudioSystem.h"

#include "platform/files/RootedPath.h"
#include "platform/log/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr int Frequency = 44100;
constexpr int OutputChannels = 2;
constexpr int ChunkBytes = 1024;

// A channel that is not playing, else the one whose one-shot started first.
// NOTE: which channels are still busy depends on the mixer thread's real time. Rather than fail when all are (which
// headless runs would see at random), the oldest one-shot gives way, so starting one always succeeds.
int FreeChannel()
{
    for (int channel = 0; channel < AudioSystem::Channels; ++channel) {
        if (!Mix_Playing(channel))
            return channel;
    }
    int oldest = Mix_GroupOldest(-1);
    return oldest >= 0 ? oldest : 0;
}

} // namespace

void AudioSystem::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

AudioSystem::AudioSystem(std::filesystem::path root) : assetsRoot(std::move(root))
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Cannot open the audio device: ") + SDL_GetError() + ". Sounds stay silent.");
        return;
    }
    subsystemUp = true;
    if (Mix_OpenAudio(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, ChunkBytes) != 0) {
        Log::Error(std::string("Cannot open the audio device: ") + Mix_GetError() + ". Sounds stay silent.");
        return;
    }
    deviceOpen = true;
    Mix_AllocateChannels(Channels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

AudioSystem::~AudioSystem()
{
    // NOTE: chunks must go before the device closes; freeing one also halts the channels still playing it.
    clips.clear();
    if (deviceOpen)
        Mix_CloseAudio();
    if (subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioSystem::MixerVolume(float volume)
{
    float clamped = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

const AudioSystem::Clip& AudioSystem::Load(const std::string& file)
{
    if (auto found = clips.find(file); found != clips.end())
        return found->second;
    Clip& clip = clips[file];
    auto path = PathUnderRoot(assetsRoot, file);
    if (file.empty()) {
        Log::Error("A sound was asked for with an empty clip field; it stays silent.");
    } else if (!path) {
        Log::Error(RefusedPathError(assetsRoot, file));
    } else {
        clip.chunk.reset(Mix_LoadWAV(path->string().c_str()));
        if (clip.chunk)
            clip.length = clip.chunk->alen / bytesPerSecond;
        else
            Log::Error("Cannot read the sound " + path->string() + ": " + Mix_GetError());
    }
    return clip;
}

std::optional<double> AudioSystem::ClipLength(const AudioClipRef& clipRef)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!deviceOpen)
        return std::nullopt;
    const Clip& clip = Load(clipRef.file);
    return clip.chunk ? std::optional(clip.length) : std::nullopt;
}

std::optional<AudioSystem::OneShot> AudioSystem::PlayOneShot(const AudioClipRef& clipRef, float volume)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!deviceOpen)
        return std::nullopt;
    const Clip& clip = Load(clipRef.file);
    if (!clip.chunk)
        return std::nullopt;
    int channel = FreeChannel();
    // The volume goes first so that no sample of the new one-shot is mixed at the channel's previous volume.
    Mix_Volume(channel, MixerVolume(volume));
    Mix_PlayChannel(channel, clip.chunk.get(), 0);
    return OneShot{channel, clip.length};
}

} // namespace platform
