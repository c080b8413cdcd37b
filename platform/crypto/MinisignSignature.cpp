#include "platform/crypto/MinisignSignature.h"

#include "platform/crypto/Base64.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view UntrustedPrefix = "untrusted comment: ";
constexpr std::string_view TrustedPrefix = "trusted comment: ";

Error Unreadable(std::string cause)
{
    return Error{ErrorKind::Invalid, "Cannot read the signature", "", std::move(cause)};
}

Error Mismatch(std::string cause) { return Error{ErrorKind::Invalid, "Refused the signature", "", std::move(cause)}; }

// The first four lines, each without its line break (LF, or CR LF as a file edited on Windows has).
std::optional<std::array<std::string_view, 4>> FourLines(std::string_view text)
{
    std::array<std::string_view, 4> lines;
    size_t start = 0;
    for (auto& line : lines) {
        if (start > text.size())
            return std::nullopt;
        size_t end = std::min(text.find('\n', start), text.size());
        line = text.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        start = end + 1;
    }
    return lines;
}

} // namespace

Result<MinisignSignature> MinisignSignature::Parse(std::string_view text)
{
    if (text.size() > MaxSize)
        return Error{ErrorKind::TooLarge, "Cannot read the signature", "",
                     "it is larger than " + std::to_string(MaxSize) + " bytes"};
    auto lines = FourLines(text);
    if (!lines)
        return Unreadable("it has fewer than the four lines of a minisign signature");
    if (!(*lines)[0].starts_with(UntrustedPrefix))
        return Unreadable("its first line is not an untrusted comment");
    if (!(*lines)[2].starts_with(TrustedPrefix))
        return Unreadable("its third line is not a trusted comment");
    std::optional<std::vector<unsigned char>> head = DecodeBase64((*lines)[1]);
    if (!head || head->size() != 2 + 8 + 64)
        return Unreadable("its second line is not a minisign signature in base64");
    std::optional<std::vector<unsigned char>> global = DecodeBase64((*lines)[3]);
    if (!global || global->size() != 64)
        return Unreadable("its fourth line is not a global signature in base64");

    MinisignSignature parsed;
    if ((*head)[0] == 'E' && (*head)[1] == 'd')
        parsed.algorithm = Algorithm::Legacy;
    else if ((*head)[0] == 'E' && (*head)[1] == 'D')
        parsed.algorithm = Algorithm::Prehashed;
    else
        return Unreadable("its algorithm is neither Ed nor ED");
    std::copy_n(head->begin() + 2, parsed.keyId.size(), parsed.keyId.begin());
    std::copy_n(head->begin() + 10, parsed.signature.size(), parsed.signature.begin());
    std::copy_n(global->begin(), parsed.globalSignature.size(), parsed.globalSignature.begin());
    parsed.trustedComment = std::string((*lines)[2].substr(TrustedPrefix.size()));
    return parsed;
}

Status MinisignSignature::Verify(const MinisignPublicKey& key, std::string_view message, std::string_view subject) const
{
    return Verify(key, std::span(reinterpret_cast<const unsigned char*>(message.data()), message.size()), subject);
}

Status MinisignSignature::Verify(const MinisignPublicKey& key, std::span<const unsigned char> message,
                                 std::string_view subject) const
{
    if (algorithm == Algorithm::Legacy)
        return VerifySigned(key, message, subject);
    Result<Blake2b512Digest> digest = Blake2b512(message);
    if (!digest)
        return digest.GetError();
    return VerifySigned(key, digest.Value(), subject);
}

Status MinisignSignature::VerifyDigest(const MinisignPublicKey& key, const Blake2b512Digest& digest,
                                       std::string_view subject) const
{
    if (algorithm == Algorithm::Legacy)
        return Mismatch("a legacy signature is over " + std::string(subject) + " itself, not its digest");
    return VerifySigned(key, digest, subject);
}

Status MinisignSignature::VerifySigned(const MinisignPublicKey& key, std::span<const unsigned char> signedBytes,
                                       std::string_view subject) const
{
    if (keyId != key.Id())
        return Mismatch("the signature was made with key " + MinisignKeyIdText(keyId) + ", not the configured key " +
                        key.IdText());
    Result<bool> matches = VerifyEd25519(key.Key(), signature, signedBytes);
    if (!matches)
        return matches.GetError();
    if (!matches.Value())
        return Mismatch("the signature does not match " + std::string(subject));

    std::vector<unsigned char> signedComment(signature.begin(), signature.end());
    signedComment.insert(signedComment.end(), trustedComment.begin(), trustedComment.end());
    Result<bool> commentMatches = VerifyEd25519(key.Key(), globalSignature, signedComment);
    if (!commentMatches)
        return commentMatches.GetError();
    if (!commentMatches.Value())
        return Mismatch("the trusted comment does not match its signature");
    return {};
}

} // namespace platform
