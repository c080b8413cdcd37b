#pragma once

// OpenSSL's libcrypto, opened on first use rather than linked (see platform/util/SharedLibrary.h): start-up hashes
// nothing, and the library is large. Its digests use the processor's SHA instructions where it has them.
// Only the calls that compute a digest (SHA-256, BLAKE2b-512) and check an Ed25519 signature are bound.

#include <openssl/evp.h>

#include <string>

namespace platform {

struct CryptoLibrary {
    decltype(&EVP_MD_CTX_new) MdCtxNew;
    decltype(&EVP_MD_CTX_free) MdCtxFree;
    decltype(&EVP_sha256) Sha256;
    decltype(&EVP_DigestInit_ex) DigestInit;
    decltype(&EVP_DigestUpdate) DigestUpdate;
    decltype(&EVP_DigestFinal_ex) DigestFinal;
    decltype(&EVP_blake2b512) Blake2b512;
    decltype(&EVP_PKEY_new_raw_public_key) PkeyNewRawPublicKey;
    decltype(&EVP_PKEY_free) PkeyFree;
    decltype(&EVP_DigestVerifyInit) DigestVerifyInit;
    decltype(&EVP_DigestVerify) DigestVerify;
};

// The library, opened by the first call in the process, from any thread; later calls wait for it and get the same
// answer. Null when it cannot be opened, with `error` (when given) saying why.
const CryptoLibrary* OpenCryptoLibrary(std::string* error = nullptr);

} // namespace platform
