#pragma once

// Entry positions in one of CatalogueSearch's orders, two bytes apiece while every position fits in two (up to
// 65 536 entries, which most catalogues stay under), else four. A plain value, immutable once made.

#include <cstddef>
#include <cstdint>
#include <vector>

class SearchPositions {
public:
    SearchPositions() = default;
    // `positions` each below `count`.
    SearchPositions(const std::vector<std::uint32_t>& positions, size_t count)
    {
        if (count > size_t{UINT16_MAX} + 1) {
            wide = positions;
            return;
        }
        narrow.reserve(positions.size());
        for (std::uint32_t position : positions)
            narrow.push_back(static_cast<std::uint16_t>(position));
    }

    size_t Size() const { return narrow.size() + wide.size(); }
    std::uint32_t operator[](size_t i) const { return wide.empty() ? narrow[i] : wide[i]; }

private:
    std::vector<std::uint16_t> narrow;
    std::vector<std::uint32_t> wide;
};
