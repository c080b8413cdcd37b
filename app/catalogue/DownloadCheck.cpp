/*
 * Checks a download, in memory or on disk, against the size and SHA-256 its index entry gives. The
 * size is settled first and the bytes are hashed only when it matches. A mismatch is reported as
 * Invalid, a size or hash that could not be obtained as Failed.
 */
#include "app/catalogue/DownloadCheck.h"

#include "platform/crypto/Sha256.h"

namespace {

platform::Error Refused(const CatalogueFile& expected, std::string cause)
{
    return platform::Error{platform::ErrorKind::Invalid, "Refused the download", expected.url, std::move(cause)};
}

platform::Status Compare(const CatalogueFile& expected, std::uint64_t size, const std::optional<std::string>& sha256)
{
    if (size != expected.size)
        return Refused(expected,
                       "it has " + std::to_string(size) + " bytes, the index says " + std::to_string(expected.size));
    // Reached only when the sizes agree. A missing hash is an error of its own and never passes as
    // a match.
    if (!sha256 || sha256->empty())
        return platform::Error{platform::ErrorKind::Failed, "Cannot check the download", expected.url,
                               "its SHA-256 could not be computed"};
    // The hex is compared as text, so both sides must use the same letter case.
    if (*sha256 != expected.sha256.Hex())
        return Refused(expected, "its SHA-256 is " + *sha256 + ", the index says " + expected.sha256.Hex());
    return {};
}

} // namespace

platform::Status DownloadCheck::Bytes(const CatalogueFile& expected, std::string_view bytes)
{
    // Saves hashing a download of the wrong size; Compare returns before it looks at the nullopt.
    if (bytes.size() != expected.size)
        return Compare(expected, bytes.size(), std::nullopt);
    return Compare(expected, bytes.size(), platform::Sha256Hex(bytes));
}

platform::Status DownloadCheck::Bytes(const CatalogueFile& expected, std::span<const unsigned char> bytes)
{
    return Bytes(expected, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

platform::Status DownloadCheck::File(const CatalogueFile& expected, const std::filesystem::path& file)
{
    // With an error_code, file_size reports a missing file here and does not throw.
    std::error_code error;
    std::uint64_t size = std::filesystem::file_size(file, error);
    if (error)
        return platform::Error{platform::ErrorKind::Failed, "Cannot check the download", file.string(),
                               error.message()};
    if (size != expected.size)
        return Compare(expected, size, std::nullopt);
    return Compare(expected, size, platform::Sha256HexOfFile(file));
}
