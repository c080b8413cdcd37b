#pragma once

// A colour of four floats, 0 to 1, not premultiplied. Scene files write it as "#rrggbb", "#rrggbbaa" or [r, g, b, a].

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(Color, Color) = default;

    // 0-255 channels, rounded and clamped.
    std::uint8_t R8() const { return ToByte(r); }
    std::uint8_t G8() const { return ToByte(g); }
    std::uint8_t B8() const { return ToByte(b); }
    std::uint8_t A8() const { return ToByte(a); }

    // "#rrggbb" or "#rrggbbaa"; empty for anything else.
    static std::optional<Color> FromHex(std::string_view text);

private:
    static std::uint8_t ToByte(float v)
    {
        float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(clamped * 255.f + 0.5f);
    }
};

} // namespace platform
