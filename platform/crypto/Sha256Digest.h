#pragma once

// A SHA-256 digest as its 32 bytes: what a record of thousands of files keeps instead of 64 hex characters (a
// string of those takes three times the memory, with an allocation of its own). Plain value, any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Sha256Digest {
public:
    static constexpr std::size_t HexSize = 64;

    // All zeros.
    Sha256Digest() = default;

    // Nothing unless `hex` is exactly 64 lower-case hex digits, the one spelling Hex gives back.
    static std::optional<Sha256Digest> FromHex(std::string_view hex);
    // 64 lower-case hex digits.
    std::string Hex() const;

    friend bool operator==(const Sha256Digest&, const Sha256Digest&) = default;

private:
    std::array<std::uint8_t, 32> bytes{};
};

} // namespace platform
