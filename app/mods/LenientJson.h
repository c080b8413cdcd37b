#pragma once

// Manifest text as the game reads it, rewritten as strict JSON for a strict parser: a UTF-8 byte order mark, comments
// outside strings and a comma just before a closing bracket are dropped, and control characters inside strings
// (a raw newline, a tab) are escaped. Text that is not JSON even read so stays not JSON, so the parser still refuses
// it. Any thread.

#include <string>
#include <string_view>

class LenientJson {
public:
    static std::string ToStrict(std::string_view text);
};
