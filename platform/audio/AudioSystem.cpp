#include "platform/audio/AudioSystem.h"

#include "platform/audio/MixerLibrary.h"
#include "platform/files/RootedPath.h"
#include "platform/log/Log.h"

#include <SDL.h>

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
int FreeChannel(const MixerLibrary& mixer)
{
    for (int channel = 0; channel < AudioSystem::Channels; ++channel) {
        if (!mixer.Playing(channel))
            return channel;
    }
    int oldest = mixer.GroupOldest(-1);
    return oldest >= 0 ? oldest : 0;
}

} // namespace

void AudioSystem::ChunkDeleter::operator()(Mix_Chunk* chunk) const
{
    // A chunk exists only once the mixer library is open.
    OpenMixerLibrary()->FreeChunk(chunk);
}

AudioSystem::AudioSystem(std::filesystem::path root, Open open) : assetsRoot(std::move(root))
{
    if (open == Open::AtOnce)
        OpenDevice();
    else
        openPending = true;
}

AudioSystem::~AudioSystem()
{
    // NOTE: chunks must go before the device closes; freeing one also halts the channels still playing it.
    clips.clear();
    if (deviceOpen)
        mixer->CloseAudio();
    if (subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::OpenDevice()
{
    std::string why;
    mixer = OpenMixerLibrary(&why);
    if (!mixer) {
        Log::Error("Cannot open the audio device: " + why + ". Sounds stay silent.");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("Cannot open the audio device: ") + SDL_GetError() + ". Sounds stay silent.");
        return;
    }
    subsystemUp = true;
    if (mixer->OpenAudio(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, ChunkBytes) != 0) {
        Log::Error(std::string("Cannot open the audio device: ") + Mix_GetError() + ". Sounds stay silent.");
        return;
    }
    deviceOpen = true;
    mixer->AllocateChannels(Channels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    mixer->QueryFormat(&frequency, &format, &channels);
    bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
}

bool AudioSystem::IsDeviceOpen()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (openPending) {
        openPending = false;
        OpenDevice();
    }
    return deviceOpen;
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
        Log::Error(RefusedPathError(assetsRoot, file).Message());
    } else {
        clip.chunk.reset(mixer->LoadWAV_RW(SDL_RWFromFile(path->string().c_str(), "rb"), 1));
        if (clip.chunk)
            clip.length = clip.chunk->alen / bytesPerSecond;
        else
            Log::Error("Cannot read the sound " + path->string() + ": " + Mix_GetError());
    }
    return clip;
}

std::optional<double> AudioSystem::ClipLength(const AudioClipRef& clipRef)
{
    if (!IsDeviceOpen())
        return std::nullopt;
    const Clip& clip = Load(clipRef.file);
    return clip.chunk ? std::optional(clip.length) : std::nullopt;
}

std::optional<AudioSystem::OneShot> AudioSystem::PlayOneShot(const AudioClipRef& clipRef, float volume)
{
    if (!IsDeviceOpen())
        return std::nullopt;
    const Clip& clip = Load(clipRef.file);
    if (!clip.chunk)
        return std::nullopt;
    int channel = FreeChannel(*mixer);
    // The volume goes first so that no sample of the new one-shot is mixed at the channel's previous volume.
    mixer->Volume(channel, MixerVolume(volume));
    mixer->PlayChannelTimed(channel, clip.chunk.get(), 0, -1);
    return OneShot{channel, clip.length};
}

} // namespace platform
