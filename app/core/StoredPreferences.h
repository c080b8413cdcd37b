#pragma once

// The app's view of the preferences store: each stored key with its type, its encoding, its default when absent,
// and whether writing it flushes the store. The language, the sound switch, the two consent choices and the mods
// page's game version and its filter persist at once; the sound level reaches storage at the store's next flush.
// Reads never fail: an absent key, a value of the other type or unexpected text gives the default, and for consent
// the more private choice.
// Holds the store without owning it; UI thread only, as the store.

#include "app/catalogue/GameVersion.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class PreferencesStore;
}

namespace CoreV2::Core {

class StoredPreferences {
public:
    static constexpr float DefaultSoundLevel = 1.0f;

    explicit StoredPreferences(platform::PreferencesStore& store);

    // Drops every stored value of these keys that is not of the key's type, with a warning naming the key, so that
    // one bad value costs only itself; the store keeps keys the app does not know as they are.
    void DropUnusableValues();

    // "soundLv", or 1.0 when absent. Written without a flush.
    float SoundLevel() const;
    void SetSoundLevel(float level);

    // "soundOn" is exactly "true" or "false": the user's sound switch; empty when absent or any other text, and the
    // level then decides. Written as "true" or "false", with a flush.
    std::optional<bool> SoundOn() const;
    void SetSoundOn(bool on);

    // "locale": the code of the selected language; empty when none was stored. Written with a flush.
    std::optional<std::string> LocaleCode() const;
    void SetLocaleCode(std::string_view code);

    // "IsAdmobNpa" is "0": personalised AdMob ads. Written as "0" or "1", with a flush.
    bool IsPersonalizeAdmobAds() const;
    void SetIsPersonalizeAdmobAds(bool personalize);
    // The "npa" value AdMob requests carry: "0" when personalised, else "1".
    std::string IsAdmobNpa() const;

    // "IsUnityAdsConsent" is exactly "true": consent. Written as "true" or "false", with a flush.
    bool IsPersonalizeUnityAds() const;
    void SetIsPersonalizeUnityAds(bool personalize);

    // True until both consent keys exist, whatever they hold.
    bool NeedShowConsent() const;

    // "gameVersion": the game version chosen on the mods page; empty when absent or not a version. Written with a
    // flush.
    std::optional<GameVersion> ChosenGameVersion() const;
    void SetChosenGameVersion(std::string_view version);
    // "gameVersionFilter" is exactly "true": the mods page shows only what runs on that version. Written as "true" or
    // "false", with a flush.
    bool IsGameVersionFilterOn() const;
    void SetGameVersionFilterOn(bool on);

private:
    platform::PreferencesStore& store;
};

} // namespace CoreV2::Core
