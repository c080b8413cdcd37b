#include "app/mods/LenientJson.h"

#include <cstdio>
#include <optional>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void AppendEscaped(unsigned char c, std::string& out)
{
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: {
        char escape[7];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out += escape;
    }
    }
}

// Copies the string that opens at `start` and returns where the text goes on after it; an unterminated one is
// copied to the end as it is.
size_t CopyString(std::string_view text, size_t start, std::string& out)
{
    out += '"';
    size_t i = start + 1;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' && i + 1 < text.size()) {
            out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        ++i;
        if (c < 0x20) {
            AppendEscaped(c, out);
            continue;
        }
        out += static_cast<char>(c);
        if (c == '"')
            break;
    }
    return i;
}

} // namespace

std::string LenientJson::ToStrict(std::string_view text)
{
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (text.starts_with(Bom))
        text.remove_prefix(Bom.size());
    std::string out;
    out.reserve(text.size());
    // Where the last comma stands in `out` while nothing but blanks has followed it.
    std::optional<size_t> comma;
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (c == '"') {
            comma.reset();
            i = CopyString(text, i, out);
            continue;
        }
        if (c == '/' && next == '/') {
            size_t end = text.find('\n', i);
            i = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        if (c == '/' && next == '*') {
            size_t end = text.find("*/", i + 2);
            if (end == std::string_view::npos) {
                // Left in, so that the parser refuses the text as the game would.
                out.append(text.substr(i));
                break;
            }
            // A comment parts the tokens on either side of it, as a blank does.
            out += ' ';
            i = end + 2;
            continue;
        }
        if ((c == '}' || c == ']') && comma)
            out.erase(*comma, 1);
        if (c == ',')
            comma = out.size();
        else if (!IsBlank(c))
            comma.reset();
        out += c;
        ++i;
    }
    return out;
}
