#include "app/mods/LangFile.h"

#include "platform/ui/text/Utf8.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        size_t length = platform::Utf8::SequenceLength(text, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// The value as the game shows it: without a trailing comment or the blanks before it.
std::string_view Shown(std::string_view value)
{
    value = value.substr(0, value.find("\t#"));
    size_t end = value.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : value.substr(0, end + 1);
}

} // namespace

platform::Result<LangFile::Values> LangFile::Find(std::string_view text, const std::set<std::string, std::less<>>& keys)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    Values found;
    size_t number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        size_t equals = line.find('=');
        if (line.starts_with("##") || equals == std::string_view::npos || !keys.contains(line.substr(0, equals)))
            continue;
        std::string_view value = Shown(line.substr(equals + 1));
        if (!IsValidUtf8(value))
            return platform::Error{platform::ErrorKind::Invalid, "", "line " + std::to_string(number),
                                   "the text of " + std::string(line.substr(0, equals)) + " is not UTF-8"};
        found.insert_or_assign(std::string(line.substr(0, equals)), std::string(value));
    }
    return found;
}

bool LangFile::LooksLikeKey(std::string_view text)
{
    return text.find('.') != std::string_view::npos &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}
