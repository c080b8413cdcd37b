#include "platform/audio/AudioSystem.h"

#include "platform/audio/MixerLibrary.h"
#include "platform/base/Time.h"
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
}

AudioSystem::~AudioSystem()
{
    // NOTE: chunks must go before the device closes; freeing one also halts the channels still playing it.
    clips.clear();
    if (state == State::Open)
        CloseDevice();
}

void AudioSystem::OpenDevice()
{
    std::string why;
    mixer = OpenMixerLibrary(&why);
    if (!mixer) {
        state = State::Failed;
        Log::Error("Cannot open the audio device: " + why + ". Sounds stay silent.");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        state = State::Failed;
        Log::Error(std::string("Cannot open the audio device: ") + SDL_GetError() + ". Sounds stay silent.");
        return;
    }
    if (mixer->OpenAudio(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, ChunkBytes) != 0) {
        state = State::Failed;
        Log::Error(std::string("Cannot open the audio device: ") + Mix_GetError() + ". Sounds stay silent.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    state = State::Open;
    KeepOpenUntil(Time::Realtime());
    mixer->AllocateChannels(Channels);
    Format opened;
    Uint16 sampleFormat = 0;
    mixer->QueryFormat(&opened.frequency, &sampleFormat, &opened.channels);
    opened.format = sampleFormat;
    // Clips hold samples converted for the device they were loaded on: another format would play them wrongly.
    if (opened != format)
        clips.clear();
    format = opened;
    bytesPerSecond = static_cast<double>(format.frequency) * format.channels * (SDL_AUDIO_BITSIZE(sampleFormat) / 8);
}

void AudioSystem::CloseDevice()
{
    mixer->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state = State::Closed;
}

void AudioSystem::KeepOpenUntil(double realtime) { idleFrom = std::max(idleFrom, realtime + IdleSeconds); }

bool AudioSystem::IsDeviceOpen()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (state == State::Closed)
        OpenDevice();
    return state == State::Open;
}

void AudioSystem::PrepareForSound()
{
    if (IsDeviceOpen())
        KeepOpenUntil(Time::Realtime());
}

void AudioSystem::CloseWhenIdle()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (state == State::Open && Time::Realtime() >= idleFrom)
        CloseDevice();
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
    KeepOpenUntil(Time::Realtime() + clip.length);
    return OneShot{channel, clip.length};
}

} // namespace platform
