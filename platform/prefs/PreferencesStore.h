#pragma once

// The key-value preferences store: typed float and string values under string keys, kept in one JSON object file.
// The file is read once, at construction; writes change only memory until Flush, which replaces the whole file
// atomically, so the file on disk always holds one complete earlier state. A value keeps its type: reading a key as
// the other type gives the default. Nothing deletes a key. UI thread only.
// A value that is neither a string nor a number that fits a float is kept as it was read and written back unchanged,
// so keys of other versions of the app survive; DropUnusable removes such a value from a key the app reads.
// An unreadable or corrupt file, one far larger than the app writes (left unread), or something else at the path (a
// folder, a named pipe, a device: never read) is never fatal: it is logged as one error and moved aside as
// CorruptCopy says (`<name>.corrupt`, `.corrupt-2` ...), and so is one nested deeper than MaxNesting; the store
// starts empty. A link at the path is written through to its target. A failed flush is logged and the values stay
// in memory for the next flush.

#include "platform/base/ThreadChecker.h"
#include "platform/files/CorruptCopy.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PreferencesStore {
public:
    enum class ValueType { Float, String };

    static constexpr size_t MaxFileBytes = 1 << 20;
    static constexpr int MaxCorruptCopies = platform::MaxCorruptCopies;
    static constexpr size_t MaxNesting = 64;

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

    // Drops the value stored under `key` unless it is of `type`, with a warning naming the key; the file loses it
    // at the next flush. A key that is absent or of that type is left alone.
    void DropUnusable(std::string_view key, ValueType type);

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
    // The values of neither type, as JSON text.
    std::map<std::string, std::string, std::less<>> kept;
    bool unsaved = false;
};

} // namespace platform
