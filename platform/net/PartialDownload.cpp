#include "platform/net/PartialDownload.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/WholeFile.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t MaxValidatorsFile = 64 * 1024;
constexpr std::uint64_t WritebackPiece = 4 << 20;

std::string BaseName(const std::string& url)
{
    // FNV-1a: only a file name, never trusted alone (see `base`).
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : url) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("download-") + hex;
}

bool IsStrongEtag(const std::string& etag) { return !etag.empty() && !etag.starts_with("W/"); }

} // namespace

PartialDownload::PartialDownload(std::filesystem::path into, std::string address)
    : folder(std::move(into)), url(std::move(address)), base(BaseName(url))
{}

Status PartialDownload::Failure(const char* what, const std::filesystem::path& where, int error) const
{
    return Error{ErrorKind::Failed, what, where.string(), std::strerror(error)};
}

Status PartialDownload::Open()
{
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made)
        return Error{ErrorKind::Failed, "Cannot make the download folder", folder.string(), made.message()};
    std::filesystem::path partial = PartialPath();
    file.emplace(::open(partial.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file->IsOpen())
        return Failure("Cannot open the partial download", partial, errno);
    struct stat status {};
    if (::fstat(file->Get(), &status) != 0)
        return Failure("Cannot read the partial download", partial, errno);
    if (!S_ISREG(status.st_mode))
        return Error{ErrorKind::Invalid, "Cannot use the partial download", partial.string(), "not a regular file"};
    length = static_cast<std::uint64_t>(status.st_size);

    Result<std::vector<unsigned char>> stored =
        ReadWholeFile(ValidatorsPath(), "the download's validators", MaxValidatorsFile);
    if (!stored)
        return {}; // nothing to compare with: the next answer starts the file afresh
    nlohmann::json json = nlohmann::json::parse(stored->begin(), stored->end(), nullptr, false);
    if (!json.is_object())
        return {};
    heldForThisAddress = json.value("url", "") == url;
    held.etag = json.value("etag", "");
    held.lastModified = json.value("lastModified", "");
    return {};
}

std::uint64_t PartialDownload::Resumable() const { return IfRange().empty() ? 0 : length; }

std::string PartialDownload::IfRange() const
{
    if (!heldForThisAddress || length == 0)
        return {};
    return IsStrongEtag(held.etag) ? held.etag : held.lastModified;
}

Status PartialDownload::Restart(const HttpValidators& fresh)
{
    if (::ftruncate(file->Get(), 0) != 0)
        return Failure("Cannot empty the partial download", PartialPath(), errno);
    length = 0;
    held = fresh;
    heldForThisAddress = IsStrongEtag(fresh.etag) || !fresh.lastModified.empty();
    std::filesystem::path validators = ValidatorsPath();
    if (!heldForThisAddress) {
        std::error_code ignored;
        std::filesystem::remove(validators, ignored);
        return {};
    }
    nlohmann::json json = {{"url", url}, {"etag", fresh.etag}, {"lastModified", fresh.lastModified}};
    if (Status written = WriteFileAtomically(validators, json.dump()); !written) {
        heldForThisAddress = false;
        return written;
    }
    return {};
}

Status PartialDownload::Append(const char* data, size_t size)
{
    std::uint64_t from = length;
    while (size > 0) {
        ssize_t written = ::pwrite(file->Get(), data, size, static_cast<off_t>(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Failure("Cannot write the partial download", PartialPath(), written < 0 ? errno : ENOSPC);
        data += written;
        size -= static_cast<size_t>(written);
        length += static_cast<std::uint64_t>(written);
    }
    // The disk writes what has come while the rest is still on the way, so that the flush at the end waits for
    // the last piece only. A hint: a refusal leaves it all to that flush.
    if (from / WritebackPiece != length / WritebackPiece) {
        std::uint64_t piece = length / WritebackPiece * WritebackPiece;
        (void)::sync_file_range(file->Get(), static_cast<off_t>(piece - WritebackPiece), WritebackPiece,
                                SYNC_FILE_RANGE_WRITE);
    }
    return {};
}

Result<std::filesystem::path> PartialDownload::Finish()
{
    std::filesystem::path partial = PartialPath();
    if (::fsync(file->Get()) != 0)
        return Failure("Cannot flush the download", partial, errno).GetError();
    if (file->Close() != 0)
        return Failure("Cannot close the download", partial, errno).GetError();
    std::filesystem::path finished = FinishedPath();
    if (::rename(partial.c_str(), finished.c_str()) != 0)
        return Failure("Cannot name the finished download", finished, errno).GetError();
    std::error_code ignored;
    std::filesystem::remove(ValidatorsPath(), ignored);
    return finished;
}

void PartialDownload::Discard()
{
    file.reset();
    std::error_code ignored;
    std::filesystem::remove(PartialPath(), ignored);
    std::filesystem::remove(ValidatorsPath(), ignored);
    length = 0;
    heldForThisAddress = false;
}

} // namespace platform
