#pragma once

// A pack's language file (texts/en_US.lang), read as the game reads it: `key=value` lines, ended by LF or CRLF,
// after an optional UTF-8 byte order mark. A line that starts with `##` is a comment, and so is what follows a tab
// and `#` in a value; a line without `=` says nothing, and a key given twice has its last value. Any thread.

#include "platform/base/Result.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

class LangFile {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    // The values `text` gives those of `keys` it holds; an error naming the line when one of them is not UTF-8,
    // which no text of ours may carry.
    static platform::Result<Values> Find(std::string_view text, const std::set<std::string, std::less<>>& keys);

    // Whether a pack's name or description is meant as a key rather than shown as it stands: one word with a dot,
    // as "pack.name" is.
    static bool LooksLikeKey(std::string_view text);
};
