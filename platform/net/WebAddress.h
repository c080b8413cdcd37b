#pragma once

// The one rule for addresses the platform hands to the network or to a browser: http or https only.

#include <string_view>

namespace platform {

// "http://..." or "https://..." (the scheme in any case) with a host after the "//" (a user or a port alone is not
// one) and no control characters.
bool IsWebAddress(std::string_view url);

} // namespace platform
