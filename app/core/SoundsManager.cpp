/*
 * Keeps the source's volume, the sound flag and the stored level in step. SetSoundLevel touches
 * all three, SetIsSoundOn only the flag, and PlayClick reads the flag before it plays. Awake must
 * have run before the source is needed, because MainSource throws while none is held.
 */
#include "app/core/SoundsManager.h"

#include "app/core/StoredPreferences.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"

#include <stdexcept>

namespace CoreV2::Core {

void SoundsManager::Visit(platform::Fields& f)
{
    f.Field("clickClip", clickClip);
    f.InjectRequired("prefs", prefs);
}

void SoundsManager::CheckNeeds(const platform::Needs& need) const { need.OnSameObject<platform::AudioSource>(*this); }

// A missing source is not reported here; the pointer stays null and the first use through
// MainSource throws.
void SoundsManager::Awake() { mainSource = Owner().GetComponent<platform::AudioSource>(); }

platform::AudioSource& SoundsManager::MainSource() const
{
    if (!mainSource)
        throw std::logic_error("SoundsManager on " + Owner().Path() +
                               " has no audio source: add an AudioSource to the same object.");
    return *mainSource;
}

bool SoundsManager::IsSoundOn() const
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    return soundOn;
}

void SoundsManager::SetIsSoundOn(bool value)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    soundOn = value;
}

float SoundsManager::SoundLevel() const
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    return soundLevel;
}

void SoundsManager::SetSoundLevel(float value)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    soundLevel = value;
    MainSource().SetVolume(value);
    // NOTE: exactly zero is off; a tiny positive level still counts as on.
    soundOn = soundLevel != 0.0f;
    // Start-up comes through here as well with the level just read, so an empty store has 1.0
    // written to it.
    CoreV2::Core::StoredPreferences(*prefs).SetSoundLevel(soundLevel);
}

void SoundsManager::PlayClick()
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (!soundOn)
        return;
    platform::AudioSource& source = MainSource();
    // A click that arrives while the source is playing is dropped, neither queued nor overlaid.
    if (source.IsPlaying())
        return;
    source.PlayOneShot(clickClip);
}

} // namespace CoreV2::Core
