#pragma once

// The in-app review service's error codes, as the store's review library defines them: 0 is no error, every other
// value a kind of failure. Scripts and the device profile name them as written here.

#include <optional>
#include <string>
#include <string_view>

namespace platform::review {

enum class ReviewErrorCode {
    NoError = 0,
    PlayStoreNotFound = 1,
    NetworkError = 2,
    InvalidRequest = 3,
    ErrorRequestingFlow = 4,
    ErrorLaunchingFlow = 5,
    InternalError = 6,
};

std::string_view ToString(ReviewErrorCode code);
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view name);
// "NoError, PlayStoreNotFound, ...", for messages that name the accepted codes.
std::string ReviewErrorCodeNames();

} // namespace platform::review
