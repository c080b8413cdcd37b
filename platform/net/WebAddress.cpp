#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace platform {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size() &&
           std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The host named by the authority at the start of `rest` (up to the path, query or fragment), read as URL parsers
// read it: after the user's part, which ends at the last '@', a host in brackets (IPv6, with colons of its own,
// brackets kept) or up to the port's ':'. Nothing when it names none: "http:///etc/passwd" and "https://user@:443"
// name none; curl would read a host out of the path of the first.
std::optional<std::string_view> HostOf(std::string_view rest)
{
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        if (close == std::string_view::npos || close <= 1)
            return std::nullopt;
        return authority.substr(0, close + 1);
    }
    std::string_view host = authority.substr(0, authority.find(':'));
    if (host.empty())
        return std::nullopt;
    return host;
}

size_t SchemeLength(std::string_view url)
{
    return StartsWithNoCase(url, "http://") ? 7 : StartsWithNoCase(url, "https://") ? 8 : 0;
}

// Four decimal numbers of at most three digits, each below 256, the first 127. Other spellings that resolvers take
// ("127.1", octal, hex) are refused rather than interpreted.
bool IsLoopbackIpv4(std::string_view host)
{
    int parts = 0;
    while (!host.empty()) {
        size_t dot = host.find('.');
        std::string_view part = host.substr(0, dot);
        unsigned value = 0;
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || part.size() > 3 || error != std::errc() || end != part.data() + part.size() || value > 255)
            return false;
        if (parts == 0 && value != 127)
            return false;
        ++parts;
        host = dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
        if (dot != std::string_view::npos && host.empty())
            return false;
    }
    return parts == 4;
}

bool IsLoopbackHost(std::string_view host)
{
    return host == "[::1]" || (host.size() == 9 && StartsWithNoCase(host, "localhost")) || IsLoopbackIpv4(host);
}

} // namespace

bool IsWebAddress(std::string_view url)
{
    size_t schemeLength = SchemeLength(url);
    if (schemeLength == 0 || !HostOf(url.substr(schemeLength)))
        return false;
    return std::none_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

bool IsFetchableAddress(std::string_view url)
{
    if (!IsWebAddress(url))
        return false;
    return SchemeLength(url) == 8 || IsLoopbackHost(*HostOf(url.substr(7)));
}

} // namespace platform
