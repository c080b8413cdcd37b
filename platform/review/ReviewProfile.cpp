/*
 * Reads the profile's review section key by key, overwriting only the fields it names. The first
 * bad value or unknown key stops it with an error that gives the path, such as /review/launch;
 * keys read before that have already changed `profile`.
 */
#include "platform/review/ReviewProfile.h"

#include "platform/scene/LoadError.h"

#include <nlohmann/json.hpp>

namespace platform::review {

Status ReviewProfile::Parse(const nlohmann::json& section, const std::string& file, ReviewProfile& profile)
{
    if (!section.is_object())
        return LoadError(file, "/review", "expected an object");
    for (auto& [key, value] : section.items()) {
        std::string where = "/review/" + key;
        if (key == "request" || key == "launch") {
            // Non-strings and unknown names both end up empty here, so one check refuses both.
            auto code = value.is_string() ? ParseReviewErrorCode(value.get<std::string>()) : std::nullopt;
            if (!code)
                return LoadError(file, where, "expected one of " + ReviewErrorCodeNames());
            (key == "request" ? profile.request : profile.launch) = *code;
        } else if (key == "promptSeconds") {
            if (!value.is_number())
                return LoadError(file, where, "expected seconds (negative: until the user closes the prompt)");
            profile.promptSeconds = value.get<double>();
        } else {
            return LoadError(file, where, "expected one of request, launch, promptSeconds");
        }
    }
    return {};
}

} // namespace platform::review
