#include "platform/crypto/Ed25519.h"

#include "platform/crypto/CryptoLibrary.h"
#include "platform/crypto/MessageDigest.h"

#include <algorithm>
#include <memory>
#include <string>

namespace platform {

namespace {

Error Unavailable(std::string cause)
{
    return Error{ErrorKind::Failed, "Cannot check a signature", "", std::move(cause)};
}

} // namespace

Result<bool> VerifyEd25519(const Ed25519Key& key, const Ed25519Signature& signature,
                           std::span<const unsigned char> message)
{
    std::string why;
    const CryptoLibrary* lib = OpenCryptoLibrary(&why);
    if (!lib)
        return Unavailable(why);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        lib->PkeyNewRawPublicKey(EVP_PKEY_ED25519, nullptr, key.data(), key.size()), lib->PkeyFree);
    if (!pkey)
        return Unavailable("libcrypto refused the Ed25519 key");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(lib->MdCtxNew(), lib->MdCtxFree);
    if (!context || lib->DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return Unavailable("libcrypto refused to start an Ed25519 check");
    // 1 is a match; 0 or a negative value is a signature that does not match (or cannot be decoded, which is the same).
    return lib->DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

Result<Blake2b512Digest> Blake2b512(std::span<const unsigned char> bytes)
{
    Blake2b512Stream digest;
    digest.Update(bytes);
    return digest.Finish();
}

Blake2b512Stream::Blake2b512Stream()
{
    if (const CryptoLibrary* lib = OpenCryptoLibrary(&unavailable))
        digest = std::make_unique<MessageDigest>(*lib, lib->Blake2b512());
}

Blake2b512Stream::~Blake2b512Stream() = default;

void Blake2b512Stream::Update(std::span<const unsigned char> bytes)
{
    if (digest)
        digest->Update(bytes.data(), bytes.size());
}

Result<Blake2b512Digest> Blake2b512Stream::Finish()
{
    if (!digest)
        return Unavailable(unavailable);
    std::vector<unsigned char> result = digest->Finish();
    Blake2b512Digest out{};
    if (result.size() != out.size())
        return Unavailable("libcrypto refused the BLAKE2b-512 digest");
    std::copy(result.begin(), result.end(), out.begin());
    return out;
}

} // namespace platform
