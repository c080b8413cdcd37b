#pragma once

// A sound emitter on an object: a volume and one-shot playback of clips through the engine's AudioSystem service.
// IsPlaying follows the frame clock, not the mixer: a one-shot counts as sounding from the moment it starts until its
// clip's length has passed on Time::Realtime() (unscaled, as sound does not slow down with the time scale). In a
// window that clock is real and agrees with the mixer to within a frame; headless it is the virtual clock, so a
// script gets the same answers on every run, whatever the dummy driver's thread has mixed meanwhile.
// Without an AudioSystem service, without a device or without a readable clip the source stays silent but works:
// PlayOneShot does nothing and IsPlaying stays false. A one-shot keeps the volume it started with; disabling the
// source does not cut it short. UI thread only.

#include "platform/runtime/AudioClipRef.h"
#include "platform/runtime/Component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
public:
    void Visit(Fields& f) override;

    // 0..1; values outside are clamped, anything not a number counts as 0.
    float Volume() const { return volume; }
    void SetVolume(float value);

    // True while a one-shot started by this source is still sounding.
    bool IsPlaying() const;
    // Plays the clip once at the current volume, over whatever this source is already playing.
    void PlayOneShot(const AudioClipRef& clip);

protected:
    void Awake() override;

private:
    AudioSystem* audio = nullptr;
    float volume = 1.0f;
    // Time::Realtime() when the last one-shot to end will have ended.
    double soundingUntil = 0;
};

} // namespace platform
