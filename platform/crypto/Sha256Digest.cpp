#include "platform/crypto/Sha256Digest.h"

namespace platform {

namespace {

// Lower case only: a digest has one spelling, so two spellings never name two files or compare unequal.
int LowerHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::optional<Sha256Digest> Sha256Digest::FromHex(std::string_view hex)
{
    if (hex.size() != HexSize)
        return std::nullopt;
    Sha256Digest digest;
    // Every digit looked at, without a branch per digit: five of these in each of thousands of index entries.
    int bad = 0;
    for (std::size_t i = 0; i < digest.bytes.size(); ++i) {
        int high = LowerHexValue(hex[2 * i]);
        int low = LowerHexValue(hex[2 * i + 1]);
        bad |= high | low;
        digest.bytes[i] = static_cast<std::uint8_t>((high & 15) << 4 | (low & 15));
    }
    if (bad < 0)
        return std::nullopt;
    return digest;
}

std::string Sha256Digest::Hex() const
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex(HexSize, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        hex[2 * i] = Digits[bytes[i] >> 4];
        hex[2 * i + 1] = Digits[bytes[i] & 15];
    }
    return hex;
}

} // namespace platform
