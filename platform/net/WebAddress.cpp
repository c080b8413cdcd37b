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

// Whether the authority at the start of `rest` (up to the path, query or fragment) names a host, read as URL
// parsers read it: after the user's part, which ends at the last '@', a host in brackets (IPv6, with colons of its
// own) or up to the port's ':'. "http:///etc/passwd" and "https://user@:443" name none; curl would read a host out
// of the path of the first.
bool NamesAHost(std::string_view rest)
{
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        return close != std::string_view::npos && close > 1;
    }
    return !authority.empty() && authority.front() != ':';
}

} // namespace

bool IsWebAddress(std::string_view url)
{
    size_t schemeLength = StartsWithNoCase(url, "http://") ? 7 : StartsWithNoCase(url, "https://") ? 8 : 0;
    if (schemeLength == 0 || !NamesAHost(url.substr(schemeLength)))
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

} // namespace platform
