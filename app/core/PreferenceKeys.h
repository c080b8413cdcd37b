#pragma once

// The keys under which the app keeps everything that survives a restart, exactly as they are stored; no other key
// is written. Their value types, encodings and defaults are StoredPreferences' business.

#include <string_view>

namespace CoreV2::Core::PreferenceKeys {

// float: the click volume, 0.0 silent; 1.0 when absent.
inline constexpr std::string_view SoundLvKey = "soundLv";
// string: "true" or "false", the sound switch as the settings page last left it; when absent, or any other text, the
// sound is on unless the level is exactly 0.0. Kept apart from the level, so that files with only "soundLv" still read
// as before.
inline constexpr std::string_view SoundOnKey = "soundOn";
// string: the code of the selected interface language; when absent the language stays as chosen at start.
inline constexpr std::string_view LocaleKey = "locale";
// string: "0" personalised AdMob ads allowed, anything else (stored: "1") non-personalised only.
inline constexpr std::string_view IsAdmobNpaKey = "IsAdmobNpa";
// string: exactly "true" is consent to personalised Unity Ads, anything else (stored: "false") is none.
inline constexpr std::string_view IsUnityAdsConsentKey = "IsUnityAdsConsent";
// string: the mod name of the last network download, which earlier versions wrote; no longer written or read.
inline constexpr std::string_view LastModNameKey = "lastModName";
// string: the user's favourite add-ons, a JSON array of catalogue ids; no favourites when absent. FavouriteAddons
// reads and writes it, with a flush.
inline constexpr std::string_view FavouriteAddonsKey = "favouriteAddons";
// string: the user's game version as the catalogue writes versions ("1.21.0"), chosen once on the mods page; when
// absent, or not a version, none was chosen.
inline constexpr std::string_view GameVersionKey = "gameVersion";
// string: exactly "true" while the mods page shows only add-ons for that version; anything else (stored: "false") is
// every add-on.
inline constexpr std::string_view GameVersionFilterKey = "gameVersionFilter";

} // namespace CoreV2::Core::PreferenceKeys
