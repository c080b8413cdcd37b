#pragma once

// OpenSSL's libcrypto, opened on first use rather than linked (see platform/util/SharedLibrary.h): start-up hashes
// nothing, and the library is large. Its digests use the processor's SHA instructions where it has them.
// Only the calls that compute a digest are bound.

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
};

// The library, opened by the first call in the process, from any thread; later calls wait for it and get the same
// answer. Null when it cannot be opened, with `error` (when given) saying why.
const CryptoLibrary* OpenCryptoLibrary(std::string* error = nullptr);

} // namespace platform
