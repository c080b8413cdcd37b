#pragma once

// Base64 in its standard alphabet with padding (RFC 4648, section 4), read strictly, as a key or a signature from
// outside must be: a length that is a multiple of four, padding only at the end, no other character (no
// whitespace), and unused bits zero, so one text has one meaning. Any thread.

#include <optional>
#include <string_view>
#include <vector>

namespace platform {

std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text);

} // namespace platform
