#include "platform/prefs/PreferencesStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/CorruptCopy.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace platform {

namespace {

using Json = nlohmann::json;

// How deep arrays and objects nest in JSON text, counted without parsing, so that text nested too deep for the
// recursive parts of the JSON library (writing, comparing) is refused before it reaches them.
size_t NestingDepth(std::string_view text)
{
    size_t depth = 0;
    size_t deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::string WithArticle(std::string_view typeName)
{
    bool vowel = !typeName.empty() && std::string_view("aeiou").find(typeName.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(typeName);
}

// A JSON number as a stored float; empty when it does not fit one.
std::optional<float> AsFloat(const Json& number)
{
    float value = static_cast<float>(number.get<double>());
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// NOTE: the shortest decimal that reads back as the same float, so the file says 0.1 rather than the double nearest
// to 0.1f (0.10000000149011612). The exact double is the fallback, so every float survives a reload unchanged.
double AsWrittenNumber(float value)
{
    char text[32];
    auto printed = std::to_chars(text, text + sizeof text, value);
    double shortest = 0.0;
    auto parsed = std::from_chars(text, printed.ptr, shortest);
    if (printed.ec == std::errc() && parsed.ec == std::errc() && static_cast<float>(shortest) == value)
        return shortest;
    return static_cast<double>(value);
}

} // namespace

PreferencesStore::PreferencesStore(std::filesystem::path path) : file(std::move(path)) { Load(); }

std::filesystem::path PreferencesStore::DefaultFile()
{
    std::filesystem::path base;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // NOTE: the XDG rules say a relative XDG_CONFIG_HOME is to be ignored.
    if (config && std::filesystem::path(config).is_absolute()) {
        base = config;
    } else if (home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
    }
    return base / "modshelf" / "prefs.json";
}

void PreferencesStore::Load()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // A file far larger than the app writes is left unread.
    auto content = ReadWholeFile(file, "the preferences file", MaxFileBytes);
    if (!content && content.GetError().kind == ErrorKind::Missing)
        return; // First launch: no file yet (or a file where its folder should be, which Flush reports).

    std::string problem;
    if (!content) {
        problem = "could not be read (" + content.GetError().cause + ")";
    } else {
        std::string_view text(reinterpret_cast<const char*>(content->data()), content->size());
        Json object;
        try {
            if (NestingDepth(text) > PreferencesStore::MaxNesting)
                problem = "nests deeper than " + std::to_string(PreferencesStore::MaxNesting) + " levels";
            else
                object = Json::parse(text);
        } catch (const Json::exception& e) {
            problem = std::string("is not valid JSON (") + e.what() + ")";
        }
        if (problem.empty() && !object.is_object())
            problem = "holds " + WithArticle(object.type_name()) + " where an object of keys was expected";
        if (problem.empty()) {
            for (auto it = object.begin(); it != object.end(); ++it) {
                const Json& value = it.value();
                if (value.is_string())
                    values.emplace(it.key(), value.get<std::string>());
                else if (auto number = value.is_number() ? AsFloat(value) : std::nullopt)
                    values.emplace(it.key(), *number);
                else
                    kept.emplace(it.key(), value.dump());
            }
            return;
        }
    }

    // NOTE: moved aside rather than overwritten at the next flush, so whatever it held can still be looked at.
    Log::Error("The preferences file " + file.string() + " " + problem + "; " + AsideOutcome(MoveAsideAsCorrupt(file)) +
               " and the app starts with default preferences.");
}

void PreferencesStore::DropUnusable(std::string_view key, ValueType type)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    std::string found;
    if (auto other = kept.find(key); other != kept.end()) {
        found = "the value " + other->second;
        kept.erase(other);
    } else if (auto value = values.find(key); value != values.end()) {
        bool isFloat = std::holds_alternative<float>(value->second);
        if (isFloat == (type == ValueType::Float))
            return;
        found = isFloat ? "a number" : "a string";
        values.erase(value);
    } else {
        return;
    }
    unsaved = true;
    std::string expected = type == ValueType::Float ? "a number that fits a float" : "a string";
    Log::Warning("The preference \"" + std::string(key) + "\" holds " + found + " where " + expected +
                 " was expected; it is dropped and its default applies.");
}

bool PreferencesStore::HasKey(std::string_view key) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return values.find(key) != values.end();
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto found = values.find(key);
    if (found == values.end())
        return defaultValue;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto found = values.find(key);
    if (found == values.end())
        return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void PreferencesStore::SetFloat(std::string_view key, float value)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!std::isfinite(value)) {
        Log::Error("The preference \"" + std::string(key) + "\" cannot hold " + std::to_string(value) +
                   ": the store keeps finite numbers only, so the key keeps its value.");
        return;
    }
    Set(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Set(key, std::string(value));
}

void PreferencesStore::Set(std::string_view key, Value value)
{
    if (auto other = kept.find(key); other != kept.end())
        kept.erase(other);
    auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        if (found->second == value)
            return;
        found->second = std::move(value);
    }
    unsaved = true;
}

void PreferencesStore::Flush()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!unsaved)
        return;
    if (!file.parent_path().empty()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            Log::Error("The preferences could not be saved to " + file.string() + ": the directory " +
                       file.parent_path().string() + " cannot be created (" + error.message() +
                       "); they stay in memory for the next flush.");
            return;
        }
    }
    Json object = Json::object();
    for (const auto& [key, value] : values) {
        if (const float* number = std::get_if<float>(&value))
            object[key] = AsWrittenNumber(*number);
        else
            object[key] = std::get<std::string>(value);
    }
    for (const auto& [key, text] : kept)
        object[key] = Json::parse(text);
    // NOTE: text that is not UTF-8 cannot go into JSON; its bad bytes are written as U+FFFD instead of failing.
    std::string text = object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    // Through a link at the path to the file it names, so the link stays (a dotfiles folder links it, say).
    std::error_code unresolved;
    std::filesystem::path target =
        std::filesystem::is_symlink(file, unresolved) ? std::filesystem::weakly_canonical(file, unresolved) : file;
    if (unresolved)
        target = file;
    Status written = WriteFileAtomically(target, text);
    if (!written) {
        Log::Error("The preferences could not be saved (" + written.GetError().Message() +
                   "); they stay in memory for the next flush.");
        return;
    }
    unsaved = false;
}

bool PreferencesStore::HasUnsavedChanges() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return unsaved;
}

} // namespace platform
