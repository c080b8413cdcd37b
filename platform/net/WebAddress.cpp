#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

bool IsWebAddress(std::string_view url)
{
    size_t schemeLength = StartsWithNoCase(url, "http://") ? 7 : StartsWithNoCase(url, "https://") ? 8 : 0;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

} // namespace platform
