#pragma once

// A signature file as `minisign -S` writes it (FILE.minisig): an untrusted comment line, the signature line, the
// trusted comment line and the global signature line. The signature line holds the algorithm ("ED": the Ed25519
// signature is over the file's BLAKE2b-512, minisign's default since 0.8; "Ed": over the file itself, `-l`), the
// signing key's id and the signature; the global signature is over the signature and the trusted comment, so the
// comment cannot be changed either. Verify checks all three. A plain value; any thread.

#include "platform/base/Result.h"
#include "platform/crypto/MinisignPublicKey.h"

#include <span>
#include <string>
#include <string_view>

namespace platform {

class MinisignSignature {
public:
    enum class Algorithm { Legacy, Prehashed };

    // Signature files are a few hundred bytes; anything larger than this is refused unread.
    static constexpr size_t MaxSize = 16 * 1024;

    static Result<MinisignSignature> Parse(std::string_view text);

    // Success when `key` made this signature over `message` and its trusted comment. `subject` names the message in
    // the errors ("the signature does not match the index").
    Status Verify(const MinisignPublicKey& key, std::span<const unsigned char> message,
                  std::string_view subject = "the file") const;
    Status Verify(const MinisignPublicKey& key, std::string_view message, std::string_view subject = "the file") const;
    // A prehashed signature checked against the message's BLAKE2b-512 computed by the caller (Blake2b512Stream), so
    // the message need not be held whole; a legacy signature, which is over the message itself, is refused.
    Status VerifyDigest(const MinisignPublicKey& key, const Blake2b512Digest& digest,
                        std::string_view subject = "the file") const;

    Algorithm GetAlgorithm() const { return algorithm; }
    const MinisignKeyId& KeyId() const { return keyId; }
    const std::string& TrustedComment() const { return trustedComment; }

private:
    MinisignSignature() = default;

    // The key's id checked, then the signature over `signedBytes` (the message or its digest), then the trusted
    // comment's.
    Status VerifySigned(const MinisignPublicKey& key, std::span<const unsigned char> signedBytes,
                        std::string_view subject) const;

    Algorithm algorithm = Algorithm::Prehashed;
    MinisignKeyId keyId{};
    Ed25519Signature signature{};
    std::string trustedComment;
    Ed25519Signature globalSignature{};
};

} // namespace platform
