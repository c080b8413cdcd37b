#pragma once

// A 2D vector of floats: positions, sizes, anchors and pivots. UI space has y pointing up.

#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0;
    float y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    float Right() const { return x + width; }
    float Top() const { return y + height; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Rect Intersect(const Rect& o) const
    {
        float left = std::fmax(x, o.x), bottom = std::fmax(y, o.y);
        float right = std::fmin(Right(), o.Right()), top = std::fmin(Top(), o.Top());
        return {left, bottom, std::fmax(0.f, right - left), std::fmax(0.f, top - bottom)};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace platform
