#pragma once

// How the simulated store's review service answers: the error code of each request and of each launch (NoError for
// success), and how long the star prompt stays before the flow ends by itself (negative: until the user closes it).
// Device profile section "review": { "request": CODE, "launch": CODE, "promptSeconds": S }; absent keys keep the
// defaults. Changes apply to operations started from then on.

#include "platform/base/Result.h"
#include "platform/review/ReviewErrorCode.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace platform::review {

struct ReviewProfile {
    ReviewErrorCode request = ReviewErrorCode::NoError;
    ReviewErrorCode launch = ReviewErrorCode::NoError;
    double promptSeconds = 2.0;

    // A failure is a LoadError naming `file`.
    static Status Parse(const nlohmann::json& section, const std::string& file, ReviewProfile& profile);
};

} // namespace platform::review
