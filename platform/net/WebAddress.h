#pragma once

// The rules for addresses the platform hands to the network or to a browser: http or https for a browser; for the
// HTTP client, https, and plain http only to this machine (loopback), where nothing on the way can read or change it.

#include <string_view>

namespace platform {

// "http://..." or "https://..." (the scheme in any case) with a host after the "//" (a user or a port alone is not
// one) and no control characters.
bool IsWebAddress(std::string_view url);

// A web address that the HTTP client fetches: https, or http whose host is written as a loopback address
// ("localhost", 127.0.0.0/8 as four decimal numbers, "[::1]"). Read as IsWebAddress reads the host, so a user's
// part ("http://127.0.0.1@example.org") never passes for the host.
bool IsFetchableAddress(std::string_view url);

} // namespace platform
