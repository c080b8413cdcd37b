#pragma once

// The key-value preferences store: typed float and string values under string keys, kept in one JSON object file.
// The file is read once, at construction; writes change only memory until Flush, which replaces the whole file
// atomically, so the file on disk always holds one complete earlier state. A value keeps its type: reading a key as
// the other type gives the default. Nothing deletes a key. UI thread only.
// An unreadable or corrupt file is never fatal: it is logged as one error, moved aside to `<name>.corrupt`, and the
// store starts empty. A failed flush is logged and the values stay in memory for the next flush.

#include "platform/runtime/ThreadChecker.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PreferencesStore {
public:
    // Loads `path` if it exists. Its directory need not exist yet: Flush creates it.
    explicit PreferencesStore(std::filesystem::path path);
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // Where the desktop app keeps its preferences: $XDG_CONFIG_HOME/modshelf/prefs.json, else
    // $HOME/.config/modshelf/prefs.json, else the same under the temporary directory.
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& File() const { return file; }

    bool HasKey(std::string_view key) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // A value that is already stored, with the same type, changes nothing. A float that is not finite cannot be
    // stored in the file: it is refused with an error and the key keeps its value.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Writes every value by atomic replace, creating the directory when missing. Does nothing when nothing changed
    // since the last load or successful flush. On failure the error is logged and the changes stay unflushed.
    void Flush();
    // True while memory holds changes the file does not.
    bool HasUnsavedChanges() const;

private:
    using Value = std::variant<float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);

    ThreadChecker uiThread;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;
    bool unsaved = false;
};

} // namespace platform
