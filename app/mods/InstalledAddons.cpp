#include "app/mods/InstalledAddons.h"

#include "platform/files/AtomicFile.h"
#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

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

} // namespace

InstalledAddons::InstalledAddons(std::filesystem::path storageRoot) : recordPath(std::move(storageRoot) / RecordFile)
{
    Load();
}

void InstalledAddons::Load()
{
    std::error_code missing;
    if (!std::filesystem::exists(recordPath, missing)) {
        Log::Warning("No record of installed add-ons at " + recordPath.string() + "; none is shown as installed.");
        return;
    }
    std::ifstream in(recordPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json record = Json::parse(text.str(), nullptr, false);
    auto damaged = [this](const std::string& why) {
        entries.clear();
        Log::Warning("The record of installed add-ons " + recordPath.string() + " is damaged (" + why +
                     "); none is shown as installed.");
    };
    if (!in || record.is_discarded() || !record.is_object() || !record.contains("addons") ||
        !record["addons"].is_array())
        return damaged("not a list of add-ons");
    for (const Json& item : record["addons"]) {
        bool whole = item.is_object() && item.contains("file") && item["file"].is_string() &&
                     item.contains("sha256") && item["sha256"].is_string() && item.contains("way") &&
                     item["way"].is_string() && item.contains("time") && item["time"].is_string();
        std::string way = whole ? item["way"].get<std::string>() : "";
        if (!whole || (way != "manual" && way != "automatic"))
            return damaged("an entry lacks its file, sha256, way or time");
        entries[item["file"].get<std::string>()] = {item["sha256"].get<std::string>(),
                                                    way == "manual" ? Way::Manual : Way::Automatic,
                                                    item["time"].get<std::string>()};
    }
}

bool InstalledAddons::Save() const
{
    Json list = Json::array();
    for (auto& [file, entry] : entries)
        list.push_back({{"file", file}, {"sha256", entry.sha256}, {"way", WayName(entry.way)}, {"time", entry.time}});
    std::string failure = platform::WriteFileAtomically(recordPath, Json{{"addons", list}}.dump(2) + "\n");
    if (!failure.empty())
        Log::Error("Cannot keep the record of installed add-ons: " + failure);
    return failure.empty();
}

bool InstalledAddons::Record(const std::string& fileName, const std::string& sha256, Way way)
{
    entries[fileName] = {sha256, way, NowUtc()};
    if (!Save())
        return false;
    Log::Info("Recorded the " + std::string(WayName(way)) + " install of " + fileName);
    return true;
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
