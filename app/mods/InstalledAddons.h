#pragma once

// The record of the add-ons installed from this app, kept in private storage as installed_addons.json: per file
// name the SHA-256 of the file that was installed, the way (manual: saved to public storage; automatic: handed to
// the game) and the time (UTC, ISO 8601). Only the latest install of a file is kept. The record is written whole
// at every change (atomically), so a crash leaves the old one or the new one; a record that cannot be read or
// parsed counts as empty, with a warning. UI thread only.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

class InstalledAddons {
public:
    enum class Way { Manual, Automatic };

    struct Entry {
        std::string sha256;
        Way way = Way::Manual;
        std::string time;
    };

    static constexpr const char* RecordFile = "installed_addons.json";

    // Reads the record under `storageRoot`, the private storage's root.
    explicit InstalledAddons(std::filesystem::path storageRoot);

    // Keeps the install and rewrites the record; false when the write failed, which is logged: the install is then
    // known this run only.
    [[nodiscard]] bool Record(const std::string& fileName, const std::string& sha256, Way way);
    // The file's entry, if it has one.
    std::optional<Entry> Find(const std::string& fileName) const;
    // Puts back an entry found before an install that turned out to have failed after all (none: no entry).
    void Restore(const std::string& fileName, const std::optional<Entry>& earlier);
    // Whether the file was installed with this content.
    bool IsInstalled(const std::string& fileName, const std::string& sha256) const;

private:
    void Load();
    [[nodiscard]] bool Save() const;

    std::filesystem::path recordPath;
    std::map<std::string, Entry> entries;
};
