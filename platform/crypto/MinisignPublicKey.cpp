#include "platform/crypto/MinisignPublicKey.h"

#include "platform/crypto/Base64.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

constexpr std::string_view CommentPrefix = "untrusted comment:";

Error Refused(std::string cause)
{
    return Error{ErrorKind::Invalid, "Cannot read the public key", "", std::move(cause)};
}

std::string_view Trimmed(std::string_view line)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && space(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && space(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

std::string MinisignKeyIdText(const MinisignKeyId& id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (auto byte = id.rbegin(); byte != id.rend(); ++byte) {
        text += digits[*byte >> 4];
        text += digits[*byte & 0xF];
    }
    // minisign prints the id as a number, without leading zeros.
    size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    return text.substr(first);
}

Result<MinisignPublicKey> MinisignPublicKey::Parse(std::string_view text)
{
    // The key is the one line that is neither empty nor the comment a .pub file starts with.
    std::string_view keyLine;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.starts_with(CommentPrefix))
            continue;
        if (!keyLine.empty())
            return Refused("it has more than one line of key");
        keyLine = line;
    }
    if (keyLine.empty())
        return Refused("it is empty");
    std::optional<std::vector<unsigned char>> bytes = DecodeBase64(keyLine);
    if (!bytes)
        return Refused("it is not base64");
    if (bytes->size() != 2 + 8 + 32)
        return Refused("it holds " + std::to_string(bytes->size()) + " bytes, not the 42 of a minisign key");
    if ((*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return Refused("it is not an Ed25519 key");
    MinisignPublicKey key;
    std::copy_n(bytes->begin() + 2, key.id.size(), key.id.begin());
    std::copy_n(bytes->begin() + 10, key.key.size(), key.key.begin());
    return key;
}

} // namespace platform
