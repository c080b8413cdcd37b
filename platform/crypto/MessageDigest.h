#pragma once

// A digest being computed by libcrypto (see CryptoLibrary.h) over bytes handed to it in any number of pieces, its
// context freed with it. One object belongs to one thread at a time; any thread.

#include "platform/crypto/CryptoLibrary.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class MessageDigest {
public:
    MessageDigest(const CryptoLibrary& library, const EVP_MD* algorithm);

    void Update(const void* data, size_t size);
    // The digest; empty when libcrypto refused any step.
    std::vector<unsigned char> Finish();

private:
    const CryptoLibrary& lib;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context;
    bool sound = false;
};

// Lower-case hex, two digits a byte.
std::string LowerHex(std::span<const unsigned char> bytes);

} // namespace platform
