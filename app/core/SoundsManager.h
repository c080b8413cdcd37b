#pragma once

// Plays the app's one sound effect, the button click, through the audio source on its own object, and holds the
// sound level and the sound-on flag. The flag is one for the whole process: it is false at launch, so clicks stay
// silent until the start-up routine sets the level, which sets the flag (on unless the level is exactly 0.0), and
// then restores the stored switch, if any; afterwards only the settings page's sound toggle changes it, and that page
// stores it. Setting the level also sets the source's volume and writes "soundLv" to the preferences store without
// flushing it. UI thread only.

#include "platform/runtime/AudioClipRef.h"
#include "platform/runtime/Component.h"

namespace platform {
class AudioSource;
class PreferencesStore;
} // namespace platform

namespace CoreV2::Core {

class SoundsManager : public platform::Component {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;

    bool IsSoundOn() const;
    // Changes only the flag: neither the volume nor anything stored.
    void SetIsSoundOn(bool value);

    float SoundLevel() const;
    void SetSoundLevel(float value);

    // Nothing while the sound is off or the source is still playing; otherwise the click, once, at the source's volume.
    void PlayClick();

protected:
    void Awake() override;

private:
    // The source taken in Awake; throws, naming the fix, when the object carries none.
    platform::AudioSource& MainSource() const;

    platform::AudioClipRef clickClip;
    // NOTE: static because the flag belongs to the process, not to one manager: one flag, false at every launch.
    static inline bool soundOn = false;
    // Until the start-up routine restores it: the level an empty store gives.
    float soundLevel = 1.0f;
    platform::AudioSource* mainSource = nullptr;
    platform::PreferencesStore* prefs = nullptr;
};

} // namespace CoreV2::Core
