#include "platform/localization/Localization.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

namespace platform {

namespace {

using Json = nlohmann::json;

constexpr const char* ListFileName = "locales.json";

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b,
                              [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// "pt-BR" -> "pt"; a code without a region is its own language.
std::string_view LanguageOf(std::string_view code) { return code.substr(0, code.find_first_of("-_")); }

struct SystemLanguage {
    std::string_view language;
    std::string_view region;
};

// "pt_BR.UTF-8" and "sr_RS@latin" name a language, a region, then an encoding or modifier we have no use for.
SystemLanguage ParseSystemLanguage(std::string_view lang)
{
    lang = lang.substr(0, lang.find_first_of(".@"));
    auto separator = lang.find_first_of("_-");
    if (separator == std::string_view::npos)
        return {lang, {}};
    return {lang.substr(0, separator), lang.substr(separator + 1)};
}

// "an object", "a number": JSON type names as a sentence needs them.
std::string WithArticle(std::string_view typeName)
{
    bool vowel = !typeName.empty() && std::string_view("aeiou").find(typeName.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(typeName);
}

// A JSON file read whole, or why it could not be: `missing` when it could not be opened, else `error` names the
// failure (unreadable, not JSON). Nothing escapes: a table or list that fails is reported once by its caller.
struct JsonFile {
    Json value;
    bool missing = false;
    std::string error;
};

JsonFile ReadJsonFile(const std::filesystem::path& file)
{
    JsonFile read;
    try {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            read.missing = true;
            return read;
        }
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            read.error = "could not be read (it is not a file)";
            return read;
        }
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            read.error = "could not be read";
            return read;
        }
        read.value = Json::parse(bytes);
    } catch (const Json::exception& e) {
        read.error = std::string("is not valid JSON (") + e.what() + ")";
    } catch (const std::exception& e) {
        read.error = std::string("could not be read (") + e.what() + ")";
    }
    return read;
}

} // namespace

void Localization::Load(const std::filesystem::path& assetsRoot)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    localizationDir = assetsRoot / "localization";
    locales.clear();
    tables.clear();

    auto listFile = localizationDir / ListFileName;
    if (ReadLocaleList(listFile))
        ReportUnlistedFolders(localizationDir, listFile);

    if (selected && !LocaleByCode(selected->code))
        SetSelectedLocale(std::nullopt);
    else if (selected)
        selected = LocaleByCode(selected->code); // The name may have changed with the list.
}

bool Localization::ReadLocaleList(const std::filesystem::path& file)
{
    JsonFile read = ReadJsonFile(file);
    if (read.missing || !read.error.empty()) {
        Log::Error("The locale list " + file.string() + " " + (read.missing ? "could not be opened" : read.error) +
                   "; no locales are available and every string shows its fallback text.");
        return false;
    }
    const Json& list = read.value;
    if (!list.is_array()) {
        Log::Error("The locale list " + file.string() + " holds " + WithArticle(list.type_name()) +
                   " where an array of {\"code\", \"name\"} objects was expected; no locales are available and every "
                   "string shows its fallback text.");
        return false;
    }

    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const Json* code = entry.is_object() && entry.contains("code") ? &entry["code"] : nullptr;
        const Json* name = entry.is_object() && entry.contains("name") ? &entry["name"] : nullptr;
        if (!code || !code->is_string() || code->get_ref<const std::string&>().empty() || !name || !name->is_string()) {
            Log::Error("Entry " + std::to_string(i) + " of the locale list " + file.string() +
                       " needs a non-empty string \"code\" and a string \"name\"; that entry is skipped.");
            continue;
        }
        Locale locale{code->get<std::string>(), name->get<std::string>()};
        if (LocaleByCode(locale.code)) {
            Log::Error("The locale list " + file.string() + " lists the code '" + locale.code +
                       "' more than once; entry " + std::to_string(i) + " is skipped.");
            continue;
        }
        locales.push_back(std::move(locale));
    }
    return true;
}

void Localization::ReportUnlistedFolders(const std::filesystem::path& folder,
                                         const std::filesystem::path& listFile) const
{
    // NOTE: a folder the list does not name is a translation nobody can select, most often a code renamed in one
    // place only; it is worth one line at start rather than a silent gap.
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error)
        return;
    std::set<std::string> unlisted; // Sorted, so the report does not depend on the file system's order.
    for (const auto& entry : it) {
        std::error_code ignored;
        if (!entry.is_directory(ignored))
            continue;
        auto code = entry.path().filename().string();
        if (!LocaleByCode(code))
            unlisted.insert(code);
    }
    for (const auto& code : unlisted) {
        Log::Error("The translation folder " + (folder / code).string() + " is for the locale '" + code + "', which " +
                   listFile.string() + " does not list; its tables are never used.");
    }
}

const std::vector<Locale>& Localization::AvailableLocales() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return locales;
}

const std::optional<Locale>& Localization::SelectedLocale() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return selected;
}

void Localization::SetSelectedLocale(std::optional<Locale> locale)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (locale) {
        auto listed = LocaleByCode(locale->code);
        if (!listed) {
            Log::Error("The locale '" + locale->code +
                       "' cannot be selected because the locale list does not have it; the selection stays as it was.");
            return;
        }
        locale = std::move(listed);
    }
    if ((!locale && !selected) || (locale && selected && locale->code == selected->code))
        return;
    selected = std::move(locale);
    OnSelectedLocaleChanged.Invoke(selected);
}

std::optional<Locale> Localization::LocaleByCode(std::string_view code) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto found = std::ranges::find(locales, code, &Locale::code);
    if (found == locales.end())
        return std::nullopt;
    return *found;
}

void Localization::ChooseStartLocale(std::string_view systemLanguage)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto system = ParseSystemLanguage(systemLanguage);
    auto pick = [&](auto matches) -> const Locale* {
        auto found = std::ranges::find_if(locales, matches);
        return found == locales.end() ? nullptr : &*found;
    };

    const Locale* chosen = nullptr;
    if (!system.language.empty()) {
        if (!system.region.empty()) {
            chosen = pick([&](const Locale& l) {
                std::string_view code = l.code;
                auto language = LanguageOf(code);
                return language.size() < code.size() && EqualsIgnoringCase(language, system.language) &&
                       EqualsIgnoringCase(code.substr(language.size() + 1), system.region);
            });
        }
        if (!chosen)
            chosen = pick([&](const Locale& l) { return EqualsIgnoringCase(l.code, system.language); });
        // "pt_PT" with only "pt-BR" listed: another region's spelling reads far better than another language.
        if (!chosen)
            chosen = pick([&](const Locale& l) { return EqualsIgnoringCase(LanguageOf(l.code), system.language); });
    }
    if (!chosen && !locales.empty())
        chosen = &locales.front();
    if (chosen)
        SetSelectedLocale(*chosen);
}

std::string Localization::GetString(std::string_view table, std::string_view key) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!selected)
        return FallbackText(table, key);
    const Table& strings = TableFor(selected->code, table);
    auto found = strings.find(key);
    if (found == strings.end())
        return FallbackText(table, key);
    return found->second;
}

std::optional<std::string> Localization::FindString(std::string_view code, std::string_view table,
                                                    std::string_view key) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto locale = std::ranges::find(locales, code, &Locale::code);
    if (locale == locales.end())
        return std::nullopt;
    const Table& strings = TableFor(locale->code, table);
    auto found = strings.find(key);
    if (found == strings.end())
        return std::nullopt;
    return found->second;
}

std::string Localization::SystemLanguage()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return {};
}

std::string Localization::FallbackText(std::string_view table, std::string_view key)
{
    std::string text = "No translation found for '";
    text += key;
    text += "' in ";
    text += table;
    return text;
}

const Localization::Table& Localization::TableFor(const std::string& code, std::string_view table) const
{
    auto& perLocale = tables[code];
    auto found = perLocale.find(table);
    if (found != perLocale.end())
        return found->second;
    // A table that failed to read is kept empty too, so its error is written once and not on every lookup.
    auto file = localizationDir / code / (std::string(table) + ".json");
    return perLocale.emplace(std::string(table), ReadTable(code, file)).first->second;
}

Localization::Table Localization::ReadTable(const std::string& code, const std::filesystem::path& file)
{
    Table strings;
    JsonFile read = ReadJsonFile(file);
    if (read.missing) {
        // NOTE: a warning, not an error: a locale may lack a table on purpose while its translation is under way.
        Log::Warning("The locale '" + code + "' has no translation table " + file.string() +
                     "; its strings show their fallback text.");
        return strings;
    }
    if (!read.error.empty()) {
        Log::Error("The translation table " + file.string() + " " + read.error +
                   "; its strings show their fallback text.");
        return strings;
    }
    const Json& object = read.value;
    if (!object.is_object()) {
        Log::Error("The translation table " + file.string() + " holds " + WithArticle(object.type_name()) +
                   " where an object of key to string was expected; its strings show their fallback text.");
        return strings;
    }
    for (const auto& [key, value] : object.items()) {
        if (!value.is_string()) {
            Log::Error("The key '" + key + "' in the translation table " + file.string() + " has " +
                       WithArticle(value.type_name()) +
                       " value where a string was expected; it shows its fallback text.");
            continue;
        }
        strings.emplace(key, value.get<std::string>());
    }
    return strings;
}

} // namespace platform
