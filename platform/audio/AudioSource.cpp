/*
 * Keeps a clamped volume and one end time: starting a clip may push that time later, and the
 * playing check only compares the frame clock with it, so no mixer channel is remembered.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"

#include <algorithm>

namespace platform {

namespace {

float Clamped(float value) { return value >= 0.0f ? std::min(value, 1.0f) : 0.0f; }

} // namespace

void AudioSource::Visit(Fields& f)
{
    f.Field("volume", volume);
    // Optional: without it the source is silent (see the header).
    f.Inject("audio", audio);
}

// The field is bound directly in Visit, which bypasses the clamp in SetVolume.
void AudioSource::Awake() { volume = Clamped(volume); }

void AudioSource::SetVolume(float value)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    volume = Clamped(value);
}

bool AudioSource::IsPlaying() const
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    return Time::Realtime() < soundingUntil;
}

void AudioSource::PlayOneShot(const AudioClipRef& clip)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (!audio)
        return;
    // With soundingUntil at 5.0, a half-second clip started at 4.0 leaves it at 5.0.
    if (auto shot = audio->PlayOneShot(clip, volume))
        soundingUntil = std::max(soundingUntil, Time::Realtime() + shot->length);
}

} // namespace platform
