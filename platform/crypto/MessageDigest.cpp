#include "platform/crypto/MessageDigest.h"

namespace platform {

MessageDigest::MessageDigest(const CryptoLibrary& library, const EVP_MD* algorithm)
    : lib(library), context(lib.MdCtxNew(), lib.MdCtxFree)
{
    sound = context && algorithm && lib.DigestInit(context.get(), algorithm, nullptr) == 1;
}

void MessageDigest::Update(const void* data, size_t size)
{
    sound = sound && lib.DigestUpdate(context.get(), data, size) == 1;
}

std::vector<unsigned char> MessageDigest::Finish()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!sound || lib.DigestFinal(context.get(), digest, &size) != 1)
        return {};
    sound = false;
    return {digest, digest + size};
}

std::string LowerHex(std::span<const unsigned char> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

} // namespace platform
