#pragma once

// SHA-256 of a byte string, as lower-case hex; scripts compare saved files with it.

#include <string>
#include <string_view>

namespace platform {

std::string Sha256Hex(std::string_view bytes);

} // namespace platform
