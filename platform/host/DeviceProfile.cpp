#include "platform/host/DeviceProfile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace platform {

std::optional<LoadError> DeviceProfile::Load(const std::string& file, DeviceProfile& profile)
{
    std::ifstream in(file);
    if (!in)
        return LoadError{file, "", "expected a readable file, found none"};
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return LoadError{file, "", "expected a JSON object"};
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
