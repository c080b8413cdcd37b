#include "platform/crypto/CryptoLibrary.h"

#include "platform/util/SharedLibrary.h"

namespace platform {

namespace {

OpenedLibrary<CryptoLibrary> Open()
{
    SharedLibrary shared(MODSHELF_CRYPTO_SONAME);
    CryptoLibrary c{};
    bool bound = shared.IsOpen() && shared.Bind(c.MdCtxNew, "EVP_MD_CTX_new") &&
                 shared.Bind(c.MdCtxFree, "EVP_MD_CTX_free") && shared.Bind(c.Sha256, "EVP_sha256") &&
                 shared.Bind(c.DigestInit, "EVP_DigestInit_ex") && shared.Bind(c.DigestUpdate, "EVP_DigestUpdate") &&
                 shared.Bind(c.DigestFinal, "EVP_DigestFinal_ex") && shared.Bind(c.Blake2b512, "EVP_blake2b512") &&
                 shared.Bind(c.PkeyNewRawPublicKey, "EVP_PKEY_new_raw_public_key") &&
                 shared.Bind(c.PkeyFree, "EVP_PKEY_free") && shared.Bind(c.DigestVerifyInit, "EVP_DigestVerifyInit") &&
                 shared.Bind(c.DigestVerify, "EVP_DigestVerify");
    if (!bound)
        return {std::nullopt, "libcrypto could not be opened: " + shared.Error()};
    return {c, {}};
}

} // namespace

const CryptoLibrary* OpenCryptoLibrary(std::string* error) { return OpenOnce<CryptoLibrary>(Open, error); }

} // namespace platform
