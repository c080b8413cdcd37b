#pragma once

// The fuzz targets' word on whether a text is JSON: nlohmann-json's strict reader, with its two departures from
// JSON's grammar set aside. It ends a text at a NUL byte and takes what came before, where JSON allows no NUL
// outside a string and none raw inside one; and it refuses a number beyond a double's range, which the grammar
// allows: no word then.

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace fuzzing {

inline std::optional<bool> IsJson(std::string_view text)
{
    if (text.find('\0') != std::string_view::npos)
        return false;
    try {
        (void)nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::out_of_range& error) {
        if (error.id == 406)
            return std::nullopt;
        return false;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

} // namespace fuzzing
