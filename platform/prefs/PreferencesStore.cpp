#include "platform/prefs/PreferencesStore.h"

#include "platform/files/AtomicFile.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

using Json = nlohmann::json;

struct FileContent {
    bool exists = false;
    std::string bytes;
    std::string error; // Set when the file exists but could not be read.
};

FileContent ReadWholeFile(const std::filesystem::path& file)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {}; // ENOTDIR: a file stands where a parent directory should be; Flush reports that.
        return {true, {}, std::strerror(errno)};
    }
    FileContent content{true, {}, {}};
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            content.error = std::strerror(errno);
            break;
        }
        if (count == 0)
            break;
        content.bytes.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return content;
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

PreferencesStore::PreferencesStore(std::filesystem::path path) : file(std::move(path))
{
    Load();
}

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
    FileContent content = ReadWholeFile(file);
    if (!content.exists)
        return; // First launch: no file yet.

    std::string problem;
    std::map<std::string, Value, std::less<>> loaded;
    if (!content.error.empty()) {
        problem = "could not be read (" + content.error + ")";
    } else {
        Json object;
        try {
            object = Json::parse(content.bytes);
        } catch (const Json::exception& e) {
            problem = std::string("is not valid JSON (") + e.what() + ")";
        }
        if (problem.empty() && !object.is_object())
            problem = "holds " + WithArticle(object.type_name()) + " where an object of keys was expected";
        for (auto it = object.begin(); problem.empty() && it != object.end(); ++it) {
            const Json& value = it.value();
            if (value.is_string()) {
                loaded.emplace(it.key(), value.get<std::string>());
            } else if (auto number = value.is_number() ? AsFloat(value) : std::nullopt) {
                loaded.emplace(it.key(), *number);
            } else if (value.is_number()) {
                problem = "holds a number under the key \"" + it.key() + "\" that does not fit a float";
            } else {
                problem = "holds " + WithArticle(value.type_name()) + " under the key \"" + it.key() +
                          "\" where a number or a string was expected";
            }
        }
    }
    if (problem.empty()) {
        values = std::move(loaded);
        return;
    }

    // NOTE: moved aside rather than overwritten at the next flush, so whatever it held can still be looked at.
    std::filesystem::path aside = file;
    aside += ".corrupt";
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    std::string outcome = error ? "it could not be moved aside (" + error.message() + ")"
                                : "it was moved aside to " + aside.string();
    Log::Error("The preferences file " + file.string() + " " + problem + "; " + outcome +
               " and the app starts with default preferences.");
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
    // NOTE: text that is not UTF-8 cannot go into JSON; its bad bytes are written as U+FFFD instead of failing.
    std::string text = object.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error = WriteFileAtomically(file, text);
    if (!error.empty()) {
        Log::Error("The preferences could not be saved (" + error + "); they stay in memory for the next flush.");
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
