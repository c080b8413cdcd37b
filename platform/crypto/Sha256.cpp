#include "platform/crypto/Sha256.h"

#include "platform/crypto/CryptoLibrary.h"
#include "platform/crypto/MessageDigest.h"
#include "platform/files/FileDescriptor.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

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

// Empty, and logged, when libcrypto refused any step.
std::string HexOf(MessageDigest& digest)
{
    std::vector<unsigned char> bytes = digest.Finish();
    if (bytes.empty())
        Log::Error("SHA-256 cannot be computed: libcrypto refused the digest.");
    return LowerHex(bytes);
}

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
    MessageDigest digest(*library, library->Sha256());
    digest.Update(bytes.data(), bytes.size());
    return HexOf(digest);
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
    MessageDigest digest(*library, library->Sha256());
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
    std::string hex = HexOf(digest);
    if (hex.empty())
        return std::nullopt;
    return hex;
}

} // namespace platform
