// Feeds arbitrary bytes to the record of installed add-ons as its installed_addons.json, and checks it only through
// what the app asks of it (an install found by file name, and whether it is installed with given content): nothing
// escapes; what is found is an entry the file holds whole, and no file is found that the file does not name; a
// record whose every entry is whole is read whole; and after one more install, what the record writes reads back
// with every entry it held and the new one, without an error.

#include "FuzzFolder.h"

#include "app/mods/InstalledAddons.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Json = nlohmann::json;
using Way = InstalledAddons::Way;
using Whole = std::tuple<std::string, std::string, Way, std::string>;

const char* const NewFile = "fuzz-new.mcaddon";

// What the input holds: the file names it mentions anywhere an entry's name goes, and its whole entries.
struct Input {
    std::vector<std::string> names;
    std::set<Whole> whole;
    bool everyEntryWhole = false;
};

Input Read(std::string_view bytes)
{
    Input input;
    const Json record = Json::parse(bytes, nullptr, false);
    if (!record.is_object() || !record.contains("addons") || !record["addons"].is_array())
        return input;
    input.everyEntryWhole = true;
    for (const Json& item : record["addons"]) {
        auto text = [&item](const char* key) -> std::optional<std::string> {
            if (!item.is_object() || !item.contains(key) || !item[key].is_string())
                return std::nullopt;
            return item[key].get<std::string>();
        };
        auto file = text("file");
        auto sha256 = text("sha256");
        auto way = text("way");
        auto time = text("time");
        if (file)
            input.names.push_back(*file);
        if (file && sha256 && time && (way == "manual" || way == "automatic"))
            input.whole.insert({*file, *sha256, way == "manual" ? Way::Manual : Way::Automatic, *time});
        else
            input.everyEntryWhole = false;
    }
    return input;
}

std::optional<Whole> Found(const InstalledAddons& record, const std::string& name)
{
    auto entry = record.Find(name);
    if (!entry)
        return std::nullopt;
    return Whole{name, entry->sha256, entry->way, entry->time};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto& folder = fuzzing::FreshFolder();
    fuzzing::WriteFile(folder / InstalledAddons::RecordFile, bytes);
    Input input = Read(bytes);
    std::vector<std::string> probes = input.names;
    probes.insert(probes.end(), {"", "absent.mcaddon", NewFile});

    auto sink = std::make_shared<fuzzing::CountingSink>();
    platform::Log::AddSink(sink);
    std::vector<std::pair<std::string, Whole>> held;
    {
        InstalledAddons record(folder);
        for (const std::string& name : probes) {
            auto found = Found(record, name);
            if (!found)
                continue;
            Check(input.whole.count(*found) == 1, "what is found is an entry the file holds whole");
            Check(record.IsInstalled(name, std::get<1>(*found)), "a found entry is installed with its content");
            if (name != NewFile)
                held.emplace_back(name, *found);
        }
        if (input.everyEntryWhole) {
            for (const Whole& entry : input.whole)
                Check(record.Find(std::get<0>(entry)).has_value(), "a record of whole entries is read whole");
        }
        Check(record.Record(NewFile, "0123abcd", Way::Automatic), "a record in a usable folder is written");
    }
    Check(sink->errors.load() == 0, "a record in a usable folder is read and written without an error");

    InstalledAddons again(folder);
    Check(again.IsInstalled(NewFile, "0123abcd"), "a new install reads back");
    for (const auto& [name, entry] : held)
        Check(Found(again, name) == entry, "what the record held reads back the same");
    Check(sink->errors.load() == 0, "what the record writes reads back without an error");
    platform::Log::RemoveSink(sink);
    return 0;
}
