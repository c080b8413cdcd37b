/*
 * Translates between typed settings and the texts and the one float in the preferences store.
 * Nothing is cached, so short-lived instances, such as those AppCore and SoundsManager create,
 * work on the same values. Each yes-or-no setting is read by comparing with exact texts, and its
 * setter must write those same texts.
 */
#include "app/core/StoredPreferences.h"

#include "app/core/PreferenceKeys.h"
#include "platform/prefs/PreferencesStore.h"

namespace CoreV2::Core {

using namespace PreferenceKeys;

namespace {

// The two consent encodings run in opposite directions: for AdMob "0" is the yes, for Unity Ads it
// is "true".
constexpr std::string_view AdmobPersonalized = "0";
constexpr std::string_view AdmobNonPersonalized = "1";
constexpr std::string_view UnityConsent = "true";
constexpr std::string_view UnityNoConsent = "false";
constexpr std::string_view SoundSwitchedOn = "true";
constexpr std::string_view SoundSwitchedOff = "false";

} // namespace

StoredPreferences::StoredPreferences(platform::PreferencesStore& store_) : store(store_) {}

void StoredPreferences::DropUnusableValues()
{
    using Type = platform::PreferencesStore::ValueType;
    store.DropUnusable(SoundLvKey, Type::Float);
    // A new string key has to be added to this list to be checked as well. The favourites key is
    // not in it; FavouriteAddons handles that value.
    for (std::string_view key : {SoundOnKey, LocaleKey, IsAdmobNpaKey, IsUnityAdsConsentKey, LastModNameKey,
                                 GameVersionKey, GameVersionFilterKey})
        store.DropUnusable(key, Type::String);
}

float StoredPreferences::SoundLevel() const { return store.GetFloat(SoundLvKey, DefaultSoundLevel); }

void StoredPreferences::SetSoundLevel(float level) { store.SetFloat(SoundLvKey, level); }

std::optional<bool> StoredPreferences::SoundOn() const
{
    // There are three outcomes, not two. "TRUE" or "1" match neither text and give none, and
    // AppCore then leaves the flag as the level set it.
    std::string value = store.GetString(SoundOnKey);
    if (value == SoundSwitchedOn)
        return true;
    if (value == SoundSwitchedOff)
        return false;
    return std::nullopt;
}

void StoredPreferences::SetSoundOn(bool on)
{
    store.SetString(SoundOnKey, on ? SoundSwitchedOn : SoundSwitchedOff);
    store.Flush();
}

std::optional<std::string> StoredPreferences::LocaleCode() const
{
    // The key is tested first so that an absent language differs from a stored one, whatever its
    // text.
    if (!store.HasKey(LocaleKey))
        return std::nullopt;
    return store.GetString(LocaleKey);
}

void StoredPreferences::SetLocaleCode(std::string_view code)
{
    store.SetString(LocaleKey, code);
    store.Flush();
}

bool StoredPreferences::IsPersonalizeAdmobAds() const
{
    // An absent key reads as "1", which is not "0", so the answer is no; a stored "2" ends the
    // same way.
    return store.GetString(IsAdmobNpaKey, AdmobNonPersonalized) == AdmobPersonalized;
}

void StoredPreferences::SetIsPersonalizeAdmobAds(bool personalize)
{
    store.SetString(IsAdmobNpaKey, personalize ? AdmobPersonalized : AdmobNonPersonalized);
    store.Flush();
}

std::string StoredPreferences::IsAdmobNpa() const
{
    // Built from the decision and not from the stored text, so a stored "yes" still comes out as
    // "1".
    return std::string(IsPersonalizeAdmobAds() ? AdmobPersonalized : AdmobNonPersonalized);
}

bool StoredPreferences::IsPersonalizeUnityAds() const
{
    return store.GetString(IsUnityAdsConsentKey, UnityNoConsent) == UnityConsent;
}

void StoredPreferences::SetIsPersonalizeUnityAds(bool personalize)
{
    store.SetString(IsUnityAdsConsentKey, personalize ? UnityConsent : UnityNoConsent);
    store.Flush();
}

bool StoredPreferences::NeedShowConsent() const
{
    // Tests only that the keys exist, so a stored refusal counts as an answer. A consent value
    // removed by DropUnusableValues makes this true again.
    return !store.HasKey(IsAdmobNpaKey) || !store.HasKey(IsUnityAdsConsentKey);
}

std::optional<GameVersion> StoredPreferences::ChosenGameVersion() const
{
    // The text is checked when read, not when written: SetChosenGameVersion stores what it is
    // given, and text that is no version comes back as none.
    return GameVersion::Parse(store.GetString(GameVersionKey));
}

void StoredPreferences::SetChosenGameVersion(std::string_view version)
{
    store.SetString(GameVersionKey, version);
    store.Flush();
}

// Independent of the version itself: the filter can be on while ChosenGameVersion gives none, so a
// caller has to look at both.
bool StoredPreferences::IsGameVersionFilterOn() const { return store.GetString(GameVersionFilterKey) == "true"; }

void StoredPreferences::SetGameVersionFilterOn(bool on)
{
    store.SetString(GameVersionFilterKey, on ? "true" : "false");
    store.Flush();
}

} // namespace CoreV2::Core
