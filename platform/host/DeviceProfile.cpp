#include "platform/host/DeviceProfile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace platform {

namespace {

std::optional<LoadError> LoadPlugin(const std::string& file, const nlohmann::json& json, PluginProfile& plugin)
{
    auto section = json.find("plugin");
    if (section == json.end())
        return std::nullopt;
    if (!section->is_object())
        return LoadError{file, "/plugin", "expected an object"};
    for (auto& [key, value] : section->items()) {
        std::string where = "/plugin/" + key;
        if (key == "gameInstalled") {
            if (!value.is_boolean())
                return LoadError{file, where, "expected true or false"};
            plugin.gameInstalled = value.get<bool>();
        } else if (key == "installedApps") {
            if (!value.is_array() || !std::all_of(value.begin(), value.end(), [](auto& v) { return v.is_string(); }))
                return LoadError{file, where, "expected a list of package names"};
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
                return LoadError{file, where, "expected \"ok\", \"error\" or \"hold\""};
        } else if (key == "saveError") {
            if (!value.is_string() || value.get<std::string>().empty())
                return LoadError{file, where, "expected the text of the error"};
            plugin.saveError = value.get<std::string>();
        } else if (key == "publicDir") {
            if (!value.is_string() || value.get<std::string>().empty())
                return LoadError{file, where, "expected a directory"};
            plugin.publicDir = value.get<std::string>();
        } else {
            return LoadError{file, where, "expected one of gameInstalled, installedApps, save, saveError, publicDir"};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<LoadError> DeviceProfile::Load(const std::string& file, DeviceProfile& profile)
{
    std::ifstream in(file);
    if (!in)
        return LoadError{file, "", "expected a readable file, found none"};
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return LoadError{file, "", "expected a JSON object"};
    if (auto e = LoadPlugin(file, json, profile.plugin))
        return e;
    if (auto ads = json.find("ads"); ads != json.end()) {
        if (auto e = AdsProfile::Parse(*ads, file, profile.ads))
            return e;
    }
    if (auto review = json.find("review"); review != json.end()) {
        if (auto e = review::ReviewProfile::Parse(*review, file, profile.review))
            return e;
    }
    auto screen = json.find("screen");
    if (screen == json.end())
        return std::nullopt;
    auto number = [&](const char* key, int& out) -> std::optional<LoadError> {
        auto value = screen->find(key);
        if (value == screen->end())
            return std::nullopt;
        if (!value->is_number_integer() || value->get<int>() <= 0 || value->get<int>() > 16384)
            return LoadError{file, std::string("/screen/") + key, "expected a size in pixels"};
        out = value->get<int>();
        return std::nullopt;
    };
    if (auto e = number("width", profile.screenWidth))
        return e;
    if (auto e = number("height", profile.screenHeight))
        return e;
    profile.safeArea = {0, 0, static_cast<float>(profile.screenWidth), static_cast<float>(profile.screenHeight)};
    if (auto area = screen->find("safeArea"); area != screen->end()) {
        if (!area->is_array() || area->size() != 4 || !std::all_of(area->begin(), area->end(), [](auto& v) { return v.is_number(); }))
            return LoadError{file, "/screen/safeArea", "expected [x, y, width, height] in pixels from the bottom left"};
        profile.safeArea = {(*area)[0].get<float>(), (*area)[1].get<float>(), (*area)[2].get<float>(), (*area)[3].get<float>()};
    }
    return std::nullopt;
}

} // namespace platform
