#include "platform/host/DeviceProfile.h"

#include "platform/files/WholeFile.h"
#include "platform/scene/LoadError.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

namespace {

Status LoadPlugin(const std::string& file, const nlohmann::json& json, PluginProfile& plugin)
{
    auto section = json.find("plugin");
    if (section == json.end())
        return {};
    if (!section->is_object())
        return LoadError(file, "/plugin", "expected an object");
    for (auto& [key, value] : section->items()) {
        std::string where = "/plugin/" + key;
        if (key == "gameInstalled") {
            if (!value.is_boolean())
                return LoadError(file, where, "expected true or false");
            plugin.gameInstalled = value.get<bool>();
        } else if (key == "installedApps") {
            if (!value.is_array() || !std::all_of(value.begin(), value.end(), [](auto& v) { return v.is_string(); }))
                return LoadError(file, where, "expected a list of package names");
            plugin.installedApps = value.get<std::vector<std::string>>();
        } else if (key == "save") {
            std::string mode = value.is_string() ? value.get<std::string>() : "";
            if (mode == "ok")
                plugin.save = PluginSave::Ok;
            else if (mode == "error")
                plugin.save = PluginSave::Error;
            else if (mode == "hold")
                plugin.save = PluginSave::Hold;
            else
                return LoadError(file, where, "expected \"ok\", \"error\" or \"hold\"");
        } else if (key == "saveError") {
            if (!value.is_string() || value.get<std::string>().empty())
                return LoadError(file, where, "expected the text of the error");
            plugin.saveError = value.get<std::string>();
        } else if (key == "publicDir") {
            if (!value.is_string() || value.get<std::string>().empty())
                return LoadError(file, where, "expected a directory");
            plugin.publicDir = value.get<std::string>();
        } else {
            return LoadError(file, where, "expected one of gameInstalled, installedApps, save, saveError, publicDir");
        }
    }
    return {};
}

Status LoadCatalogue(const std::string& file, const nlohmann::json& json, DeviceProfile::Catalogue& catalogue)
{
    auto section = json.find("catalogue");
    if (section == json.end())
        return {};
    if (!section->is_object())
        return LoadError(file, "/catalogue", "expected an object");
    for (auto& [key, value] : section->items()) {
        std::string* target = key == "url" ? &catalogue.url : key == "publicKey" ? &catalogue.publicKey : nullptr;
        if (!target)
            return LoadError(file, "/catalogue/" + key, "expected one of url, publicKey");
        if (!value.is_string())
            return LoadError(file, "/catalogue/" + key, "expected a string");
        *target = value.get<std::string>();
    }
    return {};
}

Status LoadScreenSide(const std::string& file, const nlohmann::json& screen, const char* key, int& out)
{
    auto value = screen.find(key);
    if (value == screen.end())
        return {};
    // Unsigned values beyond the signed range would wrap when read as signed.
    bool fits = value->is_number_unsigned() ? value->get<unsigned long long>() - 1 < DeviceProfile::MaxScreenSide
                                            : value->is_number_integer() && value->get<long long>() >= 1 &&
                                                  value->get<long long>() <= DeviceProfile::MaxScreenSide;
    if (!fits)
        return LoadError(file, std::string("/screen/") + key,
                         "expected a size in pixels, a whole number from 1 to " +
                             std::to_string(DeviceProfile::MaxScreenSide));
    out = value->get<int>();
    return {};
}

Status LoadScreen(const std::string& file, const nlohmann::json& screen, DeviceProfile& profile)
{
    if (!screen.is_object())
        return LoadError(file, "/screen", "expected an object with width, height and safeArea");
    for (auto& [key, value] : screen.items()) {
        if (key != "width" && key != "height" && key != "safeArea")
            return LoadError(file, "/screen/" + key, "expected one of width, height, safeArea");
    }
    if (Status side = LoadScreenSide(file, screen, "width", profile.screenWidth); !side)
        return side;
    if (Status side = LoadScreenSide(file, screen, "height", profile.screenHeight); !side)
        return side;
    auto width = static_cast<double>(profile.screenWidth);
    auto height = static_cast<double>(profile.screenHeight);
    profile.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    auto area = screen.find("safeArea");
    if (area == screen.end())
        return {};
    // Read as doubles, so that nothing out of range is ever narrowed.
    std::vector<double> parts;
    if (area->is_array() && area->size() == 4) {
        for (auto& part : *area) {
            if (part.is_number())
                parts.push_back(part.get<double>());
        }
    }
    if (parts.size() != 4 || parts[0] < 0 || parts[1] < 0 || parts[2] <= 0 || parts[3] <= 0 ||
        parts[0] + parts[2] > width || parts[1] + parts[3] > height)
        return LoadError(file, "/screen/safeArea",
                         "expected [x, y, width, height] in pixels from the bottom left, within the screen");
    profile.safeArea = {static_cast<float>(parts[0]), static_cast<float>(parts[1]), static_cast<float>(parts[2]),
                        static_cast<float>(parts[3])};
    return {};
}

} // namespace

Status DeviceProfile::Load(const std::string& file, DeviceProfile& profile)
{
    auto read = ReadWholeFile(file, "the device profile", MaxFileBytes);
    if (!read && read.GetError().kind == ErrorKind::Missing)
        return LoadError(file, "", "expected a readable file, found none", ErrorKind::Missing);
    if (!read)
        return LoadError(file, "",
                         "expected a readable file of at most " + std::to_string(MaxFileBytes) + " bytes; " +
                             read.GetError().cause,
                         read.GetError().kind);
    nlohmann::json json = nlohmann::json::parse(read.Value(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return LoadError(file, "", "expected a JSON object");
    if (Status plugin = LoadPlugin(file, json, profile.plugin); !plugin)
        return plugin;
    if (Status catalogue = LoadCatalogue(file, json, profile.catalogue); !catalogue)
        return catalogue;
    if (auto ads = json.find("ads"); ads != json.end()) {
        if (Status parsed = AdsProfile::Parse(*ads, file, profile.ads); !parsed)
            return parsed;
    }
    if (auto review = json.find("review"); review != json.end()) {
        if (Status parsed = review::ReviewProfile::Parse(*review, file, profile.review); !parsed)
            return parsed;
    }
    if (auto screen = json.find("screen"); screen != json.end())
        return LoadScreen(file, *screen, profile);
    return {};
}

} // namespace platform
