#include "app/mods/InstalledAddons.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/CorruptCopy.h"
#include "platform/files/WholeFile.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>

using platform::Log;

namespace {

using Json = nlohmann::json;

const char* WayName(InstalledAddons::Way way) { return way == InstalledAddons::Way::Manual ? "manual" : "automatic"; }

std::string NowUtc()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

bool HasText(const Json& item, const char* key)
{
    auto found = item.find(key);
    return found != item.end() && found->is_string() && !found->get<std::string>().empty();
}

// What is wrong with one entry of the list; empty when it is whole.
std::string EntryProblem(const Json& item)
{
    if (!item.is_object())
        return "is not an object";
    for (const char* key : {"file", "sha256", "way", "time"}) {
        if (!HasText(item, key))
            return "lacks its " + std::string(key);
    }
    std::string way = item["way"].get<std::string>();
    if (way != "manual" && way != "automatic")
        return "has the unknown way \"" + way + "\"";
    return {};
}

} // namespace

InstalledAddons::InstalledAddons(std::filesystem::path storageRoot) : recordPath(std::move(storageRoot) / RecordFile)
{
    Load();
}

void InstalledAddons::Load()
{
    auto read = platform::ReadWholeFile(recordPath, "the record of installed add-ons", MaxRecordBytes);
    if (!read && read.GetError().kind == platform::ErrorKind::Missing) {
        Log::Warning("No record of installed add-ons at " + recordPath.string() + "; none is shown as installed.");
        return;
    }
    auto damaged = [this](const std::string& why) {
        entries.clear();
        keepAside = true;
        Log::Warning("The record of installed add-ons " + recordPath.string() + " is damaged (" + why +
                     "); none is shown as installed, and the next install keeps it aside.");
    };
    if (!read)
        return damaged(read.GetError().cause);
    Json record = Json::parse(read.Value(), nullptr, false);
    if (record.is_discarded() || !record.is_object() || !record.contains("addons") || !record["addons"].is_array())
        return damaged("not a list of add-ons");
    size_t number = 0;
    for (const Json& item : record["addons"]) {
        ++number;
        if (std::string problem = EntryProblem(item); !problem.empty()) {
            keepAside = true;
            // Quoted and escaped as JSON, so no name can break the log line.
            std::string named = HasText(item, "file") ? " " + item["file"].dump() : "";
            Log::Warning("The record of installed add-ons " + recordPath.string() + " has a damaged entry: entry " +
                         std::to_string(number) + named + " " + problem +
                         "; it is dropped, and the next install keeps the record aside.");
            continue;
        }
        std::string way = item["way"].get<std::string>();
        entries[item["file"].get<std::string>()] = {item["sha256"].get<std::string>(),
                                                    way == "manual" ? Way::Manual : Way::Automatic,
                                                    item["time"].get<std::string>()};
    }
}

platform::Status InstalledAddons::Save()
{
    if (keepAside) {
        auto aside = platform::MoveAsideAsCorrupt(recordPath);
        // Written all the same: a record that cannot be kept aside is still replaced by one that works.
        keepAside = !aside.Ok();
        std::string line = "The damaged record of installed add-ons " + recordPath.string() + " is replaced; " +
                           platform::AsideOutcome(aside) + ".";
        if (keepAside)
            Log::Error(line);
        else
            Log::Warning(line);
    }
    Json list = Json::array();
    for (auto& [file, entry] : entries)
        list.push_back({{"file", file}, {"sha256", entry.sha256}, {"way", WayName(entry.way)}, {"time", entry.time}});
    platform::Status written = platform::WriteFileAtomically(recordPath, Json{{"addons", list}}.dump(2) + "\n");
    if (!written)
        Log::Error("Cannot keep the record of installed add-ons: " + written.GetError().Message());
    return written;
}

platform::Status InstalledAddons::Record(const std::string& fileName, const std::string& sha256, Way way)
{
    entries[fileName] = {sha256, way, NowUtc()};
    platform::Status saved = Save();
    if (saved)
        Log::Info("Recorded the " + std::string(WayName(way)) + " install of " + fileName);
    return saved;
}

std::optional<InstalledAddons::Entry> InstalledAddons::Find(const std::string& fileName) const
{
    auto found = entries.find(fileName);
    if (found == entries.end())
        return std::nullopt;
    return found->second;
}

void InstalledAddons::Restore(const std::string& fileName, const std::optional<Entry>& earlier)
{
    if (earlier)
        entries[fileName] = *earlier;
    else
        entries.erase(fileName);
    (void)Save();
}

bool InstalledAddons::IsInstalled(const std::string& fileName, const std::string& sha256) const
{
    auto found = entries.find(fileName);
    return found != entries.end() && found->second.sha256 == sha256;
}
