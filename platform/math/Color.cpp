#include "platform/math/Color.h"

#include "platform/util/HexDigit.h"

namespace platform {

std::optional<Color> Color::FromHex(std::string_view text)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int high = HexDigitValue(text[1 + i * 2]), low = HexDigitValue(text[2 + i * 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channels[i] = static_cast<float>(high * 16 + low) / 255.f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace platform
