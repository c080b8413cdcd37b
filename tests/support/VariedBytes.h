#pragma once

// Bytes that are not one value repeated (a fixed pseudo-random sequence), so that a piece of a file read or copied
// twice, skipped, or taken whole when only partly filled changes the result.

#include <cstddef>
#include <cstdint>
#include <string>

inline std::string VariedBytes(size_t size)
{
    std::string bytes(size, '\0');
    std::uint32_t state = 1;
    for (char& byte : bytes) {
        state = state * 1664525 + 1013904223;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}
