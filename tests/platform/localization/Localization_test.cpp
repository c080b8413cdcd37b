#include "platform/localization/Localization.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace platform;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr const char* FourLocales = R"json([{"code": "en", "name": "English"}, {"code": "de", "name": "Deutsch"},
                                        {"code": "pt", "name": "Português"},
                                        {"code": "pt-BR", "name": "Português (Brasil)"}])json";

void WriteAll(const TempDir& dir, const Files& files)
{
    for (const auto& [path, content] : files)
        dir.Write(path, content);
}

std::string CodeOf(const std::optional<Locale>& locale) { return locale ? locale->code : "-"; }

std::vector<std::string> Codes(const std::vector<Locale>& locales)
{
    std::vector<std::string> codes;
    for (const auto& locale : locales)
        codes.push_back(locale.code);
    return codes;
}

} // namespace

TEST(Localization, SelectionChangeFiresOnceAndRepeatsFireNothing)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    Localization l10n;
    l10n.Load(dir.Path());
    std::vector<std::string> fired;
    l10n.OnSelectedLocaleChanged.AddListener([&](const std::optional<Locale>& now) {
        // The new selection is already in place when listeners run.
        EXPECT_EQ(CodeOf(l10n.SelectedLocale()), CodeOf(now));
        fired.push_back(CodeOf(now));
    });

    const std::vector<std::optional<std::string>> steps{"en", "en", "de", std::nullopt, std::nullopt, "de", "de"};
    for (const auto& code : steps)
        l10n.SetSelectedLocale(code ? l10n.LocaleByCode(*code) : std::nullopt);

    EXPECT_THAT(fired, ElementsAre("en", "de", "-", "de"));
    EXPECT_EQ(CodeOf(l10n.SelectedLocale()), "de");
}

TEST(Localization, SelectingAnUnlistedLocaleIsRefusedWithOneError)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    Localization l10n;
    l10n.Load(dir.Path());
    l10n.SetSelectedLocale(l10n.LocaleByCode("de"));
    int fired = 0;
    l10n.OnSelectedLocaleChanged.AddListener([&](const std::optional<Locale>&) { ++fired; });
    LogCapture log;

    l10n.SetSelectedLocale(Locale{"fr", "Français"});

    EXPECT_EQ(CodeOf(l10n.SelectedLocale()), "de");
    EXPECT_EQ(fired, 0);
    ASSERT_THAT(log.Lines(), SizeIs(1));
    EXPECT_THAT(log.Lines()[0], HasSubstr("[error] The locale 'fr'"));
}

TEST(Localization, LocaleByCodeMatchesTheExactCodeOnly)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    Localization l10n;
    l10n.Load(dir.Path());

    const std::vector<std::pair<std::string, std::optional<Locale>>> cases{
        {"en", Locale{"en", "English"}},
        {"pt-BR", Locale{"pt-BR", "Português (Brasil)"}},
        {"pt", Locale{"pt", "Português"}},
        {"pt-br", std::nullopt},
        {"EN", std::nullopt},
        {"fr", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(l10n.LocaleByCode(code), expected) << "code '" << code << "'";
}

TEST(Localization, AvailableLocalesKeepTheListedOrder)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    Localization l10n;
    l10n.Load(dir.Path());

    EXPECT_THAT(Codes(l10n.AvailableLocales()), ElementsAre("en", "de", "pt", "pt-BR"));
    EXPECT_FALSE(l10n.SelectedLocale());
}

TEST(Localization, GetStringReadsTheSelectedLocalesTableAndFallsBackOtherwise)
{
    TempDir dir;
    WriteAll(dir, {{"localization/locales.json", FourLocales},
                   {"localization/en/Menu.json", R"({"hello": "Hello", "bye": "Bye"})"},
                   {"localization/de/Menu.json", R"({"hello": "Hallo"})"}});
    Localization l10n;
    l10n.Load(dir.Path());

    struct Case {
        std::optional<std::string> locale;
        std::string table;
        std::string key;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"en", "Menu", "hello", "Hello"},
        {"de", "Menu", "hello", "Hallo"},
        {"de", "Menu", "bye", "No translation found for 'bye' in Menu"},
        {"en", "Menu", "nothing", "No translation found for 'nothing' in Menu"},
        {"en", "Other", "hello", "No translation found for 'hello' in Other"},
        {std::nullopt, "Menu", "hello", "No translation found for 'hello' in Menu"},
    };
    for (const auto& c : cases) {
        l10n.SetSelectedLocale(c.locale ? l10n.LocaleByCode(*c.locale) : std::nullopt);
        EXPECT_EQ(l10n.GetString(c.table, c.key), c.expected)
            << c.locale.value_or("-") << " " << c.table << "/" << c.key;
    }
}

TEST(Localization, TablesAreReadOnFirstUseAndKept)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    Localization l10n;
    l10n.Load(dir.Path());
    l10n.SetSelectedLocale(l10n.LocaleByCode("en"));

    // Written after Load: only a lazy read can see it.
    dir.Write("localization/en/Menu.json", R"({"hello": "Hello"})");
    EXPECT_EQ(l10n.GetString("Menu", "hello"), "Hello");
    // Changed after the first read: a kept table does not see it.
    dir.Write("localization/en/Menu.json", R"({"hello": "Changed"})");
    EXPECT_EQ(l10n.GetString("Menu", "hello"), "Hello");
}

TEST(Localization, MissingTableIsWarnedOncePerLocale)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    Localization l10n;
    l10n.Load(dir.Path());
    l10n.SetSelectedLocale(l10n.LocaleByCode("en"));
    LogCapture log;

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(l10n.GetString("Menu", "hello"), "No translation found for 'hello' in Menu");

    ASSERT_THAT(log.Lines(), SizeIs(1));
    EXPECT_THAT(log.Lines()[0], HasSubstr("[warning]"));
    EXPECT_THAT(log.Lines()[0], HasSubstr((std::filesystem::path("en") / "Menu.json").string()));
}

TEST(Localization, ChooseStartLocalePrefersRegionThenLanguageThenFirst)
{
    TempDir dir;
    // "de" first, so the first-locale fallback is told apart from an English match.
    dir.Write("localization/locales.json", R"json([{"code": "de", "name": "Deutsch"}, {"code": "en", "name": "English"},
                                              {"code": "pt", "name": "Português"},
                                              {"code": "pt-BR", "name": "Português (Brasil)"},
                                              {"code": "es-MX", "name": "Español (México)"}])json");

    const std::vector<std::pair<std::string, std::string>> cases{
        {"pt_BR.UTF-8", "pt-BR"}, {"pt_PT.UTF-8", "pt"}, {"pt", "pt"},
        {"en_US.UTF-8", "en"},    {"en_GB@euro", "en"},  {"de_AT.UTF-8", "de"},
        {"es_ES.UTF-8", "es-MX"}, {"es", "es-MX"},       {"fr_FR.UTF-8", "de"},
        {"POSIX", "de"},          {"C.UTF-8", "de"},     {"", "de"},
    };
    for (const auto& [lang, expected] : cases) {
        Localization l10n;
        l10n.Load(dir.Path());
        l10n.ChooseStartLocale(lang);
        EXPECT_EQ(CodeOf(l10n.SelectedLocale()), expected) << "LANG=" << lang;
    }
}

TEST(Localization, ChooseStartLocaleFallsBackToAnotherRegionOfTheLanguage)
{
    TempDir dir;
    // The shipped list's shape: one region-less locale per language but Brazilian Portuguese.
    dir.Write("localization/locales.json", R"json([{"code": "en", "name": "English"}, {"code": "de", "name": "Deutsch"},
                                              {"code": "ru", "name": "Русский"}, {"code": "es", "name": "Español"},
                                              {"code": "pt-BR", "name": "Português (Brasil)"}])json");
    const std::pair<std::string, std::string> cases[] = {{"pt_PT.UTF-8", "pt-BR"},
                                                         {"pt_BR", "pt-BR"},
                                                         {"pt", "pt-BR"},
                                                         {"PT_pt", "pt-BR"},
                                                         {"es_MX.UTF-8", "es"},
                                                         {"es_AR", "es"},
                                                         {"de_AT.UTF-8", "de"},
                                                         {"de_CH@euro", "de"},
                                                         {"ru_UA.UTF-8", "ru"},
                                                         {"en_IN", "en"},
                                                         {"fr_FR.UTF-8", "en"},
                                                         {"ja_JP", "en"},
                                                         {"C", "en"},
                                                         {"", "en"}};
    for (const auto& [lang, expected] : cases) {
        Localization l10n;
        l10n.Load(dir.Path());
        l10n.ChooseStartLocale(lang);
        EXPECT_EQ(CodeOf(l10n.SelectedLocale()), expected) << "LANG=" << lang;
    }
}

TEST(Localization, SystemLanguageTakesTheFirstSetOfLcAllLcMessagesAndLang)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::string expected;
    };
    const Case cases[] = {
        {"de_AT.UTF-8", "pt_BR.UTF-8", "ru_RU.UTF-8", "de_AT.UTF-8"},
        {nullptr, "pt_BR.UTF-8", "ru_RU.UTF-8", "pt_BR.UTF-8"},
        // Set but empty counts as not set, as POSIX has it.
        {"", "", "ru_RU.UTF-8", "ru_RU.UTF-8"},
        {nullptr, nullptr, nullptr, ""},
    };
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    for (const auto& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (size_t i = 0; i < 3; ++i) {
            if (values[i])
                setenv(names[i], values[i], 1);
            else
                unsetenv(names[i]);
        }
        EXPECT_EQ(Localization::SystemLanguage(), c.expected);
    }
    for (size_t i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(Localization, WithNoLocalesEverythingFallsBack)
{
    TempDir dir;
    dir.Write("localization/locales.json", "[]");
    Localization l10n;
    l10n.Load(dir.Path());

    l10n.ChooseStartLocale("en_US.UTF-8");

    EXPECT_THAT(l10n.AvailableLocales(), IsEmpty());
    EXPECT_FALSE(l10n.SelectedLocale());
    EXPECT_EQ(l10n.GetString("Menu", "ok"), "No translation found for 'ok' in Menu");
}

TEST(Localization, EachBadAssetLogsOneErrorAndFallsBack)
{
    struct Case {
        std::string name;
        Files files;
        std::vector<std::string> errorMentions;
        std::vector<std::string> locales;
        std::vector<std::pair<std::string, std::string>> lookups; // key in table T -> expected text
    };
    const std::string okList = R"([{"code": "en", "name": "English"}])";
    const std::string fallback = "No translation found for 'hello' in T";
    const std::vector<Case> cases{
        {"missing locale list", {}, {"locales.json", "could not be opened"}, {}, {{"hello", fallback}}},
        {"malformed locale list",
         {{"localization/locales.json", R"([{"code": "en")"}, {"localization/en/T.json", R"({"hello": "Hello"})"}},
         {"locales.json", "not valid JSON"},
         {},
         {{"hello", fallback}}},
        {"locale list not an array",
         {{"localization/locales.json", R"({"code": "en", "name": "English"})"}},
         {"locales.json", "array"},
         {},
         {{"hello", fallback}}},
        {"locale entry without a name",
         {{"localization/locales.json", R"([{"code": "de"}, {"code": "en", "name": "English"}])"},
          {"localization/en/T.json", R"({"hello": "Hello"})"}},
         {"Entry 0", "locales.json"},
         {"en"},
         {{"hello", "Hello"}}},
        {"malformed table",
         {{"localization/locales.json", okList}, {"localization/en/T.json", R"({"hello": )"}},
         {(std::filesystem::path("en") / "T.json").string(), "not valid JSON"},
         {"en"},
         {{"hello", fallback}, {"hello", fallback}}},
        {"table not an object",
         {{"localization/locales.json", okList}, {"localization/en/T.json", R"(["Hello"])"}},
         {(std::filesystem::path("en") / "T.json").string(), "object"},
         {"en"},
         {{"hello", fallback}}},
        {"non-string value",
         {{"localization/locales.json", okList}, {"localization/en/T.json", R"({"hello": "Hello", "count": 3})"}},
         {"'count'", (std::filesystem::path("en") / "T.json").string(), "number"},
         {"en"},
         {{"hello", "Hello"}, {"count", "No translation found for 'count' in T"}}},
        {"table is a directory",
         {{"localization/locales.json", okList}, {"localization/en/T.json/inside", "x"}},
         {(std::filesystem::path("en") / "T.json").string(), "could not be read"},
         {"en"},
         {{"hello", fallback}, {"hello", fallback}, {"other", "No translation found for 'other' in T"}}},
        {"locale list is a directory",
         {{"localization/locales.json/inside", "x"}},
         {"locales.json", "could not be read"},
         {},
         {{"hello", fallback}}},
        {"unknown locale folder",
         {{"localization/locales.json", okList},
          {"localization/en/T.json", R"({"hello": "Hello"})"},
          {"localization/fr/T.json", R"({"hello": "Bonjour"})"}},
         {(std::filesystem::path("localization") / "fr").string(), "'fr'", "locales.json"},
         {"en"},
         {{"hello", "Hello"}}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteAll(dir, c.files);
        LogCapture log;
        Localization l10n;

        l10n.Load(dir.Path());
        l10n.ChooseStartLocale("");
        for (const auto& [key, expected] : c.lookups)
            EXPECT_EQ(l10n.GetString("T", key), expected) << key;

        EXPECT_EQ(Codes(l10n.AvailableLocales()), c.locales);
        ASSERT_THAT(log.Lines(), SizeIs(1));
        EXPECT_THAT(log.Lines()[0], HasSubstr("[error] "));
        for (const auto& mention : c.errorMentions)
            EXPECT_THAT(log.Lines()[0], HasSubstr(mention));
    }
}

TEST(Localization, ShippedAssetsTranslateEveryKeyInEveryLocale)
{
    const std::filesystem::path assets = MODSHELF_ASSETS_DIR;
    LogCapture log;
    Localization l10n;
    l10n.Load(assets);
    ASSERT_THAT(log.Lines(), IsEmpty());
    ASSERT_THAT(Codes(l10n.AvailableLocales()), ElementsAre("en", "de", "es", "pt-BR", "ru"));
    EXPECT_EQ(l10n.LocaleByCode("pt-BR")->nativeName, "Português (Brasil)");
    EXPECT_EQ(l10n.LocaleByCode("ru")->nativeName, "Русский");

    // The keys the app looks up, and then whatever any locale's tables add.
    std::map<std::string, std::set<std::string>> keysByTable{
        {"Translations",
         {"file_saved", "file_save_failed", "msg_not_installed", "main_mods", "main_instruction", "main_privacy",
          "main_settings", "loading", "ok", "close", "back", "catalogue_update_failed"}}};
    for (const auto& locale : l10n.AvailableLocales()) {
        for (const auto& file : std::filesystem::directory_iterator(assets / "localization" / locale.code)) {
            std::ifstream in(file.path());
            auto table = nlohmann::json::parse(in);
            for (const auto& [key, value] : table.items())
                keysByTable[file.path().stem().string()].insert(key);
        }
    }

    for (const auto& locale : l10n.AvailableLocales()) {
        l10n.SetSelectedLocale(locale);
        for (const auto& [table, keys] : keysByTable) {
            for (const auto& key : keys) {
                auto text = l10n.GetString(table, key);
                EXPECT_NE(text, Localization::FallbackText(table, key)) << locale.code << " " << table << "/" << key;
                EXPECT_FALSE(text.empty()) << locale.code << " " << table << "/" << key;
            }
        }
    }
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(Localization, FindStringReadsAnyListedLocaleAndLogsNothingForWhatIsMissing)
{
    TempDir dir;
    dir.Write("localization/locales.json", FourLocales);
    dir.Write("localization/en/Translations.json", R"({"hello": "Hello"})");
    dir.Write("localization/de/Translations.json", R"({"hello": "Hallo"})");
    Localization l10n;
    l10n.Load(dir.Path());
    l10n.SetSelectedLocale(l10n.LocaleByCode("en"));
    LogCapture log;

    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases{
        {"de", "hello", "Hallo"},
        {"en", "hello", "Hello"},
        {"de", "category_dragons", std::nullopt},
        // Listed, but without a table.
        {"pt", "hello", std::nullopt},
        {"fr", "hello", std::nullopt},
    };
    for (const auto& [code, key, expected] : cases)
        EXPECT_EQ(l10n.FindString(code, "Translations", key), expected) << code << " " << key;
    EXPECT_EQ(CodeOf(l10n.SelectedLocale()), "en");
    EXPECT_THAT(log.Lines(), Not(Contains(HasSubstr("category_dragons"))));
}
