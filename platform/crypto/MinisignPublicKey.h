#pragma once

// A minisign public key: an Ed25519 key and the 8-byte id that minisign puts in every signature the key makes, so
// a signature by another key is told apart from a forged one. Read from the one line of base64 that minisign prints
// ("RW..."), or from a whole minisign.pub file with its untrusted comment line. A plain value; any thread.

#include "platform/base/Result.h"
#include "platform/crypto/Ed25519.h"

#include <array>
#include <string>
#include <string_view>

namespace platform {

using MinisignKeyId = std::array<unsigned char, 8>;

// As minisign prints a key id: the 8 bytes as a little-endian number in upper-case hex, without leading zeros.
std::string MinisignKeyIdText(const MinisignKeyId& id);

class MinisignPublicKey {
public:
    static Result<MinisignPublicKey> Parse(std::string_view text);

    const MinisignKeyId& Id() const { return id; }
    std::string IdText() const { return MinisignKeyIdText(id); }
    const Ed25519Key& Key() const { return key; }

private:
    MinisignPublicKey() = default;

    MinisignKeyId id{};
    Ed25519Key key{};
};

} // namespace platform
