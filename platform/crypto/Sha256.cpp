#include "platform/crypto/Sha256.h"

#include "platform/crypto/CryptoLibrary.h"
#include "platform/files/FileDescriptor.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace platform {

namespace {

// Large enough that the reads' system calls cost little beside the hashing of what they bring.
constexpr size_t PieceSize = size_t{1} << 20;

const CryptoLibrary* Library()
{
    std::string error;
    const CryptoLibrary* library = OpenCryptoLibrary(&error);
    if (!library) {
        // Once: every digest fails alike, and a list of add-ons asks for one per entry.
        static const bool logged = (Log::Error("SHA-256 cannot be computed: " + error), true);
        (void)logged;
    }
    return library;
}

// A digest being computed, its context freed with it.
class Digest {
public:
    explicit Digest(const CryptoLibrary& library) : lib(library), context(lib.MdCtxNew(), lib.MdCtxFree)
    {
        sound = context && lib.DigestInit(context.get(), lib.Sha256(), nullptr) == 1;
    }

    void Update(const void* data, size_t size) { sound = sound && lib.DigestUpdate(context.get(), data, size) == 1; }

    // Empty, and logged, when libcrypto refused any step.
    std::string Hex()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        if (!sound || lib.DigestFinal(context.get(), digest, &size) != 1) {
            Log::Error("SHA-256 cannot be computed: libcrypto refused the digest.");
            return {};
        }
        static constexpr char digits[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(2 * size);
        for (unsigned int i = 0; i < size; ++i) {
            hex += digits[digest[i] >> 4];
            hex += digits[digest[i] & 0xF];
        }
        return hex;
    }

private:
    const CryptoLibrary& lib;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context;
    bool sound = false;
};

std::optional<std::string> Unreadable(const std::filesystem::path& file, int error)
{
    Log::Warning("Cannot hash " + file.string() + ": " + std::strerror(error));
    return std::nullopt;
}

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    const CryptoLibrary* library = Library();
    if (!library)
        return {};
    Digest digest(*library);
    digest.Update(bytes.data(), bytes.size());
    return digest.Hex();
}

std::optional<std::string> Sha256HexOfFile(const std::filesystem::path& file,
                                           const std::function<void(std::uint64_t bytesDone)>& progress)
{
    const CryptoLibrary* library = Library();
    if (!library)
        return std::nullopt;
    FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen())
        return Unreadable(file, errno);
    // A hint for the read-ahead of a file not in the page cache; a refusal changes nothing.
    (void)::posix_fadvise(in.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    Digest digest(*library);
    auto piece = std::make_unique_for_overwrite<unsigned char[]>(PieceSize);
    std::uint64_t done = 0;
    while (true) {
        ssize_t got = ::read(in.Get(), piece.get(), PieceSize);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Unreadable(file, errno);
        if (got == 0)
            break;
        digest.Update(piece.get(), static_cast<size_t>(got));
        done += static_cast<std::uint64_t>(got);
        if (progress)
            progress(done);
    }
    std::string hex = digest.Hex();
    if (hex.empty())
        return std::nullopt;
    return hex;
}

} // namespace platform
