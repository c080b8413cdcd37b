/*
 * Maps review error codes to their names and back through a single table, so both directions and
 * the list shown in messages agree. Each lookup scans the table in order.
 */
#include "platform/review/ReviewErrorCode.h"

#include <array>
#include <utility>

namespace platform::review {

namespace {

// A new code needs a row here and a larger count; without a row, ToString gives "?" and parsing
// refuses its name.
constexpr std::array<std::pair<ReviewErrorCode, std::string_view>, 7> Names{{
    {ReviewErrorCode::NoError, "NoError"},
    {ReviewErrorCode::PlayStoreNotFound, "PlayStoreNotFound"},
    {ReviewErrorCode::NetworkError, "NetworkError"},
    {ReviewErrorCode::InvalidRequest, "InvalidRequest"},
    {ReviewErrorCode::ErrorRequestingFlow, "ErrorRequestingFlow"},
    {ReviewErrorCode::ErrorLaunchingFlow, "ErrorLaunchingFlow"},
    {ReviewErrorCode::InternalError, "InternalError"},
}};

} // namespace

std::string_view ToString(ReviewErrorCode code)
{
    for (auto& [value, name] : Names) {
        if (value == code)
            return name;
    }
    return "?";
}

// The match is exact and case-sensitive: "networkerror" gives nothing.
std::optional<ReviewErrorCode> ParseReviewErrorCode(std::string_view text)
{
    for (auto& [value, name] : Names) {
        if (name == text)
            return value;
    }
    return std::nullopt;
}

std::string ReviewErrorCodeNames()
{
    std::string text;
    for (auto& [value, name] : Names)
        text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

} // namespace platform::review
