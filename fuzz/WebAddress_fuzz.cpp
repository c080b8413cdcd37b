// Feeds arbitrary bytes to the check of web addresses that the browser opener and the HTTP client rely on, and
// holds it to its rule, written out here on its own: http or https in any case, "//", then a host, and no control
// character anywhere. An address it takes can never reach a program as an option or as a second line.

#include "FuzzFolder.h"

#include "platform/net/WebAddress.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower;
    for (char c : text)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Scans the authority that follows "//" for a host: the user's part runs to the last '@' before the path, query or
// fragment; then comes a host in brackets with something inside, or a host that is more than a port.
bool HasHost(std::string_view rest)
{
    size_t end = 0;
    while (end < rest.size() && rest[end] != '/' && rest[end] != '?' && rest[end] != '#')
        ++end;
    size_t start = 0;
    for (size_t i = 0; i < end; ++i) {
        if (rest[i] == '@')
            start = i + 1;
    }
    if (start < end && rest[start] == '[') {
        for (size_t i = start + 1; i < end; ++i) {
            if (rest[i] == ']')
                return i > start + 1;
        }
        return false;
    }
    return start < end && rest[start] != ':';
}

bool FollowsTheRule(std::string_view url)
{
    std::string lower = Lower(url.substr(0, 8));
    size_t scheme = lower.rfind("http://", 0) == 0 ? 7 : lower.rfind("https://", 0) == 0 ? 8 : 0;
    if (scheme == 0 || !HasHost(url.substr(scheme)))
        return false;
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view url(reinterpret_cast<const char*>(data), size);
    bool taken = platform::IsWebAddress(url);
    fuzzing::Check(taken == FollowsTheRule(url), "an address is taken exactly when it follows the rule");
    fuzzing::Check(!taken || (url.front() != '-' && url.find('\n') == std::string_view::npos),
                   "a taken address is never an option or two lines");
    return 0;
}
