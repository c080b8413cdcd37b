/*
 * Turns dotted text into a fixed array of numbers and back. Parts not written stay 0, so "1.21.0"
 * parses and prints as "1.21".
 */
#include "app/catalogue/GameVersion.h"

#include <algorithm>

std::optional<GameVersion> GameVersion::Parse(std::string_view text)
{
    GameVersion version;
    size_t count = 0;
    size_t start = 0;
    while (true) {
        // Without a further dot find gives npos, which min clamps to the end of the text. For "1."
        // the next start equals the size, and the empty number is refused.
        size_t end = std::min(text.find('.', start), text.size());
        std::string_view number = text.substr(start, end - start);
        // The count is tested before parts[count] is written. Five digits reach 99999 at most, far
        // inside 32 bits.
        if (count == version.parts.size() || number.empty() || number.size() > MaxDigits ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        for (char digit : number)
            version.parts[count] = version.parts[count] * 10 + static_cast<std::uint32_t>(digit - '0');
        ++count;
        if (end == text.size())
            break;
        start = end + 1;
    }
    if (count < 2)
        return std::nullopt;
    return version;
}

std::string GameVersion::ToString() const
{
    size_t shown = parts.size();
    while (shown > 2 && parts[shown - 1] == 0)
        --shown;
    std::string text;
    for (size_t i = 0; i < shown; ++i)
        text += (i ? "." : "") + std::to_string(parts[i]);
    return text;
}
