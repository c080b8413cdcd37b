/*
 * Renders an ad error's code, message and domain as brace-enclosed text. Fields supplies the list
 * without its braces, so that the load error can append its response information before closing
 * them.
 */
#include "platform/ads/admob/AdError.h"

namespace platform::admob {

AdError::AdError(int c, std::string text) : code(c), message(std::move(text)) {}

std::string AdError::Fields() const
{
    return "\"Code\": " + std::to_string(code) + ", \"Message\": \"" + message + "\", \"Domain\": \"" + domain +
           "\", \"Cause\": \"null\"";
}

std::string AdError::ToString() const { return "{ " + Fields() + " }"; }

LoadAdError::LoadAdError(int c, std::string text, ResponseInfo info)
    : AdError(c, std::move(text)), responseInfo(std::move(info))
{}

std::string LoadAdError::ToString() const
{
    return "{ " + Fields() + ", \"Response Info\": " + responseInfo.ToString() + " }";
}

} // namespace platform::admob
