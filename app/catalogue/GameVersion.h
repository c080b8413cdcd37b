#pragma once

// A game version as the catalogue writes it, "1.21.50": two to four numbers. Versions compare number by number, a
// missing number counting as 0, so "1.21" and "1.21.0" are equal and "1.21.50" is above "1.21.2". Plain value.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GameVersion {
    std::array<std::uint32_t, 4> parts{};

    static constexpr size_t MaxDigits = 5;

    // Nothing unless `text` is two to four decimal numbers of up to MaxDigits digits, joined by single dots.
    static std::optional<GameVersion> Parse(std::string_view text);

    // Two numbers at least, without the trailing zeros past them: "1.21", "1.21.50".
    std::string ToString() const;

    auto operator<=>(const GameVersion&) const = default;
};
