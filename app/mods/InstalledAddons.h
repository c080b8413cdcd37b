#pragma once

// The record of the add-ons installed from this app, kept in private storage as installed_addons.json: per file
// name the SHA-256 of the file that was installed, the way (manual: saved to public storage; automatic: handed to
// the game) and the time (UTC, ISO 8601). Only the latest install of a file is kept. The record is written whole
// at every change (atomically), so a crash leaves the old one or the new one. A record that cannot be read or
// parsed, or anything else at its path (a folder, a named pipe, a device, a file far larger than a record), counts
// as empty, and an entry that lacks a part is dropped alone, each with a warning; the next change keeps the damaged
// file aside (installed_addons.json.corrupt, as CorruptCopy says) before it writes the record. UI thread only.

#include "platform/base/Result.h"

#include <cstddef>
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
    // Some thousand entries; a larger file is left unread.
    static constexpr size_t MaxRecordBytes = 1 << 20;

    // Reads the record under `storageRoot`, the private storage's root.
    explicit InstalledAddons(std::filesystem::path storageRoot);

    // Keeps the install and rewrites the record; a failed write is logged, and the install is then known this run
    // only.
    platform::Status Record(const std::string& fileName, const std::string& sha256, Way way);
    // The file's entry, if it has one.
    std::optional<Entry> Find(const std::string& fileName) const;
    // Puts back an entry found before an install that turned out to have failed after all (none: no entry).
    void Restore(const std::string& fileName, const std::optional<Entry>& earlier);
    // Whether the file was installed with this content.
    bool IsInstalled(const std::string& fileName, const std::string& sha256) const;

private:
    void Load();
    platform::Status Save();

    std::filesystem::path recordPath;
    std::map<std::string, Entry> entries;
    // The file on disk is damaged: the next save moves it aside first.
    bool keepAside = false;
};
