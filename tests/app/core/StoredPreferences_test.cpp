/*
 * Checks how the app's settings are encoded in the preferences store, how they are read back and
 * when they reach the file. Values are put into a raw store and read through StoredPreferences, or
 * written through it and looked up in the raw store by key. A second store opened on the same file
 * stands for a restart and shows what was flushed. The last test loads a file with values of the
 * wrong type and checks that these alone are dropped.
 */
#include "app/core/StoredPreferences.h"

#include "platform/prefs/PreferencesStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using CoreV2::Core::StoredPreferences;
using platform::PreferencesStore;

namespace {

// Returns the raw text, so a test can look for keys that StoredPreferences has no reader for. A
// file that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys are spelled out here, not taken from the constants, so that a changed spelling fails.
using Stored = std::vector<std::pair<std::string, std::variant<float, std::string>>>;

// Keeps the type each value has in the variant, so a case can store a number where text is
// expected and the reverse. Nothing is flushed.
void Put(PreferencesStore& store, const Stored& entries)
{
    for (const auto& [key, value] : entries) {
        if (const float* number = std::get_if<float>(&value))
            store.SetFloat(key, *number);
        else
            store.SetString(key, std::get<std::string>(value));
    }
}

TEST(StoredPreferences, ReadsFollowTheStoredEncodings)
{
    struct Case {
        std::string name;
        Stored stored;
        float soundLevel;
        std::optional<std::string> localeCode;
        bool admobPersonalized;
        bool unityConsent;
        bool needShowConsent;
    };
    // AdMob is stored the other way round: exactly "0" means personalised, and anything else, such
    // as "00" or " 0", means private. Unity Ads needs exactly "true". Whether to ask for consent
    // depends on both keys being present and not on their values, so two empty texts already end
    // the asking. A value of the wrong type reads as the default but still counts as present.
    const std::vector<Case> cases{
        {"empty store", {}, 1.0f, std::nullopt, false, false, true},
        {"silent level", {{"soundLv", 0.0f}}, 0.0f, std::nullopt, false, false, true},
        {"half level", {{"soundLv", 0.5f}}, 0.5f, std::nullopt, false, false, true},
        {"level stored as text", {{"soundLv", "0.5"}}, 1.0f, std::nullopt, false, false, true},
        {"locale", {{"locale", "pt-BR"}}, 1.0f, "pt-BR", false, false, true},
        {"locale of no language", {{"locale", "xx"}}, 1.0f, "xx", false, false, true},
        {"only AdMob choice", {{"IsAdmobNpa", "0"}}, 1.0f, std::nullopt, true, false, true},
        {"only Unity Ads choice", {{"IsUnityAdsConsent", "true"}}, 1.0f, std::nullopt, false, true, true},
        {"both personalised",
         {{"IsAdmobNpa", "0"}, {"IsUnityAdsConsent", "true"}},
         1.0f,
         std::nullopt,
         true,
         true,
         false},
        {"both private",
         {{"IsAdmobNpa", "1"}, {"IsUnityAdsConsent", "false"}},
         1.0f,
         std::nullopt,
         false,
         false,
         false},
        {"AdMob padded",
         {{"IsAdmobNpa", " 0"}, {"IsUnityAdsConsent", "true "}},
         1.0f,
         std::nullopt,
         false,
         false,
         false},
        {"AdMob double zero",
         {{"IsAdmobNpa", "00"}, {"IsUnityAdsConsent", "True"}},
         1.0f,
         std::nullopt,
         false,
         false,
         false},
        {"empty texts", {{"IsAdmobNpa", ""}, {"IsUnityAdsConsent", ""}}, 1.0f, std::nullopt, false, false, false},
        {"Unity Ads upper case", {{"IsUnityAdsConsent", "TRUE"}}, 1.0f, std::nullopt, false, false, true},
        {"Unity Ads as one", {{"IsUnityAdsConsent", "1"}}, 1.0f, std::nullopt, false, false, true},
        {"choices stored as floats",
         {{"IsAdmobNpa", 0.0f}, {"IsUnityAdsConsent", 1.0f}},
         1.0f,
         std::nullopt,
         false,
         false,
         false},
        {"keys are case-sensitive",
         {{"isAdmobNpa", "0"}, {"isUnityAdsConsent", "true"}, {"SoundLv", 0.0f}},
         1.0f,
         std::nullopt,
         false,
         false,
         true},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases can share one path because no store here is flushed, so each one starts empty.
        PreferencesStore store(dir.Path() / "never-flushed.json");
        Put(store, c.stored);
        StoredPreferences prefs(store);
        EXPECT_EQ(prefs.SoundLevel(), c.soundLevel);
        // The code comes back as stored, even "xx"; this class does not check that such a language
        // exists.
        EXPECT_EQ(prefs.LocaleCode(), c.localeCode);
        EXPECT_EQ(prefs.IsPersonalizeAdmobAds(), c.admobPersonalized);
        // The text is rebuilt from the choice, not passed through: a missing key, "00" and an
        // empty text all give "1".
        EXPECT_EQ(prefs.IsAdmobNpa(), c.admobPersonalized ? "0" : "1");
        EXPECT_EQ(prefs.IsPersonalizeUnityAds(), c.unityConsent);
        EXPECT_EQ(prefs.NeedShowConsent(), c.needShowConsent);
    }
}

TEST(StoredPreferences, TheSoundSwitchReadsOnlyItsTwoWordsAndLeavesTheRestToTheLevel)
{
    struct Case {
        std::string name;
        Stored stored;
        // Empty means the switch says nothing usable, which differs from off: the caller then goes
        // by the sound level.
        std::optional<bool> soundOn;
    };
    const std::vector<Case> cases{
        {"absent", {}, std::nullopt},
        {"off", {{"soundOn", "false"}}, false},
        {"on", {{"soundOn", "true"}}, true},
        {"upper case", {{"soundOn", "False"}}, std::nullopt},
        {"as a number", {{"soundOn", 0.0f}}, std::nullopt},
        {"as one", {{"soundOn", "1"}}, std::nullopt},
        {"key is case-sensitive", {{"SoundOn", "false"}}, std::nullopt},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PreferencesStore store(dir.Path() / "never-flushed.json");
        Put(store, c.stored);
        EXPECT_EQ(StoredPreferences(store).SoundOn(), c.soundOn);
    }
}

TEST(StoredPreferences, EachWriterStoresItsEncodingAndFlushesOnlyWhereItMust)
{
    struct Case {
        std::string name;
        std::function<void(StoredPreferences&)> write;
        std::string key;
        std::variant<float, std::string> value;
        bool flushed;
    };
    // Only the sound level stays in memory after its write; each of the other writers flushes at
    // once.
    const std::vector<Case> cases{
        {"sound level", [](StoredPreferences& p) { p.SetSoundLevel(0.25f); }, "soundLv", 0.25f, false},
        {"sound off", [](StoredPreferences& p) { p.SetSoundOn(false); }, "soundOn", "false", true},
        {"sound on", [](StoredPreferences& p) { p.SetSoundOn(true); }, "soundOn", "true", true},
        {"language", [](StoredPreferences& p) { p.SetLocaleCode("de"); }, "locale", "de", true},
        {"AdMob personalised", [](StoredPreferences& p) { p.SetIsPersonalizeAdmobAds(true); }, "IsAdmobNpa", "0", true},
        {"AdMob private", [](StoredPreferences& p) { p.SetIsPersonalizeAdmobAds(false); }, "IsAdmobNpa", "1", true},
        {"Unity Ads consent", [](StoredPreferences& p) { p.SetIsPersonalizeUnityAds(true); }, "IsUnityAdsConsent",
         "true", true},
        {"Unity Ads no consent", [](StoredPreferences& p) { p.SetIsPersonalizeUnityAds(false); }, "IsUnityAdsConsent",
         "false", true},
        {"game version", [](StoredPreferences& p) { p.SetChosenGameVersion("1.21.0"); }, "gameVersion", "1.21.0", true},
        {"version filter on", [](StoredPreferences& p) { p.SetGameVersionFilterOn(true); }, "gameVersionFilter", "true",
         true},
        {"version filter off", [](StoredPreferences& p) { p.SetGameVersionFilterOn(false); }, "gameVersionFilter",
         "false", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, since most writers flush and a shared file would carry keys
        // from one case into the next.
        TempDir dir;
        auto file = dir.Path() / "prefs.json";
        PreferencesStore store(file);
        StoredPreferences prefs(store);
        c.write(prefs);

        PreferencesStore inMemory(file); // What a restart would find before any other flush.
        PreferencesStore* holders[] = {&store, &inMemory};
        for (PreferencesStore* holder : holders) {
            // The store that was written to must hold the key in any case, the reopened one only
            // if the writer flushed.
            bool expectKey = holder == &store || c.flushed;
            ASSERT_EQ(holder->HasKey(c.key), expectKey);
            if (!expectKey)
                continue;
            // The fallbacks -1 and "default" differ from all values written here, so an entry of
            // the wrong type cannot pass for the right one.
            if (const float* number = std::get_if<float>(&c.value))
                EXPECT_EQ(holder->GetFloat(c.key, -1.0f), *number);
            else
                EXPECT_EQ(holder->GetString(c.key, "default"), std::get<std::string>(c.value));
        }
        // A flush clears the mark of unsaved changes, so it remains only after the sound level.
        EXPECT_EQ(store.HasUnsavedChanges(), !c.flushed);
    }
}

TEST(StoredPreferences, TheGameVersionAndItsFilterReadOnlyWhatTheyWrite)
{
    struct Case {
        Stored stored;
        std::optional<std::string> version;
        bool filterOn;
    };
    // Text that is no version, such as "newest" or "1.21.0; rm", reads as no choice, and so does
    // the number 1.21. The filter is on for exactly "true"; "True" and "1" leave it off.
    const std::vector<Case> cases{
        {{}, std::nullopt, false},
        {{{"gameVersion", "1.21.0"}, {"gameVersionFilter", "true"}}, "1.21.0", true},
        {{{"gameVersion", "1.20"}, {"gameVersionFilter", "false"}}, "1.20", false},
        {{{"gameVersion", "newest"}, {"gameVersionFilter", "True"}}, std::nullopt, false},
        {{{"gameVersion", "1.21.0; rm"}, {"gameVersionFilter", "1"}}, std::nullopt, false},
        {{{"gameVersion", 1.21f}}, std::nullopt, false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        PreferencesStore store(dir.Path() / "never-flushed.json");
        Put(store, c.stored);
        StoredPreferences prefs(store);
        // Both sides are compared as parsed versions, not as text.
        std::optional<GameVersion> expected;
        if (c.version)
            expected = GameVersion::Parse(*c.version);
        EXPECT_EQ(prefs.ChosenGameVersion(), expected) << ::testing::PrintToString(c.stored.size());
        EXPECT_EQ(prefs.IsGameVersionFilterOn(), c.filterOn);
    }
}

TEST(StoredPreferences, ConsentChoicesEndTheNeedToAskAndSurviveARestart)
{
    TempDir dir;
    auto file = dir.Path() / "prefs.json";
    {
        // The inner block ends this store's life before the next one opens the file, as a restart
        // would.
        PreferencesStore store(file);
        StoredPreferences prefs(store);
        prefs.SetIsPersonalizeAdmobAds(true);
        // One choice is not enough: the Unity Ads key is still absent.
        EXPECT_TRUE(prefs.NeedShowConsent());
        prefs.SetIsPersonalizeUnityAds(true);
        EXPECT_FALSE(prefs.NeedShowConsent());
        // Changing a choice after both were made must not bring the question back, and the later
        // value is the one a restart finds.
        prefs.SetIsPersonalizeAdmobAds(false);
    }
    PreferencesStore store(file);
    StoredPreferences prefs(store);
    EXPECT_FALSE(prefs.NeedShowConsent());
    EXPECT_EQ(prefs.IsAdmobNpa(), "1");
    EXPECT_TRUE(prefs.IsPersonalizeUnityAds());
}

TEST(StoredPreferences, OnlyUnusableValuesOfTheAppsKeysAreDroppedEachWithAWarning)
{
    TempDir dir;
    // Five values have a type the app cannot use: text for the level, a boolean for the switch,
    // numbers for the AdMob choice and the game version, and a list for lastModName. The key
    // "extra" is not the app's, so it must stay although it is a boolean too.
    dir.Write("prefs.json", R"({"soundLv": "loud", "soundOn": false, "locale": "de", "IsAdmobNpa": 0,)"
                            R"( "IsUnityAdsConsent": "true", "lastModName": ["x"],)"
                            R"( "gameVersion": 121, "gameVersionFilter": "true", "extra": true})");
    PreferencesStore store(dir.Path() / "prefs.json");
    StoredPreferences preferences(store);
    // Capturing starts after the store has loaded, so only lines written by the dropping are
    // compared.
    LogCapture log;
    preferences.DropUnusableValues();

    // The quotes are part of the searched text: without them "gameVersion" would also match a
    // warning about "gameVersionFilter". The match is exact in number, so a sixth line would fail.
    EXPECT_THAT(log.Lines(), ::testing::UnorderedElementsAre(
                                 ::testing::HasSubstr("\"soundLv\""), ::testing::HasSubstr("\"soundOn\""),
                                 ::testing::HasSubstr("\"IsAdmobNpa\""), ::testing::HasSubstr("\"lastModName\""),
                                 ::testing::HasSubstr("\"gameVersion\"")));
    // A dropped value reads like one that was never stored: the level falls back to its default
    // and the switch to no answer.
    EXPECT_EQ(preferences.SoundLevel(), StoredPreferences::DefaultSoundLevel);
    EXPECT_EQ(preferences.SoundOn(), std::nullopt);
    EXPECT_EQ(preferences.LocaleCode(), "de");
    EXPECT_TRUE(preferences.IsPersonalizeUnityAds());
    EXPECT_TRUE(preferences.IsGameVersionFilterOn());
    // The AdMob choice is gone, so consent is asked again for it alone.
    EXPECT_TRUE(preferences.NeedShowConsent());
    // The file is read as text after a flush, because the flush rewrites it and could lose a key
    // the app does not know. The search expects the store to write a space after the colon.
    store.Flush();
    EXPECT_NE(ReadFile(dir.Path() / "prefs.json").find("\"extra\": true"), std::string::npos);
}

} // namespace
