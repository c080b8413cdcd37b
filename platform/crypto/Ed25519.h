#pragma once

// Ed25519 signatures (RFC 8032) checked by libcrypto (see CryptoLibrary.h), and the BLAKE2b-512 digest that
// minisign's prehashed signatures sign. Any thread.

#include "platform/base/Result.h"

#include <array>
#include <memory>
#include <span>
#include <string>

namespace platform {

using Ed25519Key = std::array<unsigned char, 32>;
using Ed25519Signature = std::array<unsigned char, 64>;
using Blake2b512Digest = std::array<unsigned char, 64>;

// True when `signature` is `key`'s over `message`, false when it is not; an Error when libcrypto cannot be opened
// or refuses the key (which a 32-byte key it cannot decode is).
Result<bool> VerifyEd25519(const Ed25519Key& key, const Ed25519Signature& signature,
                           std::span<const unsigned char> message);

// An Error when libcrypto cannot be opened or refuses the digest.
Result<Blake2b512Digest> Blake2b512(std::span<const unsigned char> bytes);

class MessageDigest;

// The same over bytes handed in pieces, so a large file need not be held whole. One thread at a time.
class Blake2b512Stream {
public:
    Blake2b512Stream();
    ~Blake2b512Stream();
    Blake2b512Stream(const Blake2b512Stream&) = delete;
    Blake2b512Stream& operator=(const Blake2b512Stream&) = delete;

    void Update(std::span<const unsigned char> bytes);
    // Once; an Error when libcrypto cannot be opened or refused any step.
    Result<Blake2b512Digest> Finish();

private:
    std::string unavailable;
    std::unique_ptr<MessageDigest> digest;
};

} // namespace platform
