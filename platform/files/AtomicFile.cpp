#include "platform/files/AtomicFile.h"

#include "platform/files/FileDescriptor.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

Error Failure(const char* what, const std::filesystem::path& file, int error)
{
    return Error::FromErrno(error, what, file.string());
}

// Process ids repeat (in containers, in sandboxes, after a reboot), so the name is random rather than made of them.
std::uint64_t RandomBits()
{
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits))
        return bits;
    // Without the kernel's randomness (too early at boot, a seccomp filter) a mix of time, process and counter
    // still differs between calls; O_EXCL and the retries below cover what it cannot promise.
    static std::atomic<std::uint64_t> counter{0};
    bits = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(::getpid()) << 40) ^ (counter++ * 0x9e3779b97f4a7c15ULL);
    bits ^= bits >> 31;
    return bits * 0xbf58476d1ce4e5b9ULL;
}

constexpr int CreateAttempts = 64;

// Creates the writer's temporary file beside `target`, new (O_EXCL, another name on a clash) and locked, so that no
// clean-up takes it for a leftover; -1 with errno set when it cannot.
int CreateTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        temporary = target.parent_path() / TemporaryName(RandomBits());
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
        // A file system without locks still takes the write; only a clean-up by another run could then misjudge it.
        struct stat status {};
        if (locked == 0 && ::fstat(fd, &status) == 0 && status.st_nlink == 0) {
            // A clean-up took the new file for a leftover before the lock was ours, and removed it.
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool IsLowerHex(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Removed while still locked, so that no clean-up acts on it meanwhile.
void Discard(int fd, const std::filesystem::path& temporary)
{
    ::unlink(temporary.c_str());
    ::close(fd);
}

// Flushes and renames the written temporary over the target, then closes it and syncs the folder so that the rename
// survives a power cut. The rename comes before the close, which ends the lock: a clean-up never finds the
// temporary unlocked while it is still to be renamed. The temporary is removed on failure.
Status CommitTemporary(int fd, const std::filesystem::path& temporary, const std::filesystem::path& target)
{
    if (::fsync(fd) != 0) {
        int error = errno;
        Discard(fd, temporary);
        return Failure("Cannot flush", temporary, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        Discard(fd, temporary);
        return Failure("Cannot replace", target, error);
    }
    // The bytes are on the disk already (fsync), so a failing close loses nothing.
    ::close(fd);
    std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

enum class Side { Source, Target };

struct CopyError {
    int error = 0;
    Side side = Side::Source;
};

// A buffer of this size bounds the memory a copy takes where the kernel cannot copy between the files itself.
constexpr size_t CopyBufferSize = size_t{128} << 10;
// What the kernel is asked to copy at a time: few calls for a large file, and progress that moves.
constexpr size_t KernelCopyPiece = size_t{8} << 20;

using Progress = std::function<void(std::uint64_t bytesCopied)>;

CopyError CopyThroughBuffer(int in, int out, const Progress& progress)
{
    std::uint64_t copied = 0;
    std::vector<unsigned char> buffer(CopyBufferSize);
    while (true) {
        ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {errno, Side::Source};
        if (got == 0)
            return {};
        const unsigned char* data = buffer.data();
        size_t left = static_cast<size_t>(got);
        while (left > 0) {
            ssize_t written = ::write(out, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return {written < 0 ? errno : ENOSPC, Side::Target};
            data += written;
            left -= static_cast<size_t>(written);
        }
        copied += static_cast<std::uint64_t>(got);
        if (progress)
            progress(copied);
    }
}

// Copies the whole of `in` to `out`: inside the kernel where it offers copy_file_range for these two files, else
// through the bounded buffer. Reads on to the end, so a file that grew since it was opened is still copied whole.
CopyError CopyContent(int in, int out, const Progress& progress)
{
    std::uint64_t copiedAll = 0;
    while (true) {
        ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, KernelCopyPiece, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0) {
            int error = errno;
            // Before any byte has moved, a kernel or file system without the call leaves the plain way open.
            bool unsupported = error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP ||
                               error == EBADF || error == EPERM;
            if (copiedAll == 0 && unsupported)
                return CopyThroughBuffer(in, out, progress);
            return {error, error == ENOSPC || error == EDQUOT || error == EFBIG ? Side::Target : Side::Source};
        }
        if (copied == 0)
            return {};
        copiedAll += static_cast<std::uint64_t>(copied);
        if (progress)
            progress(copiedAll);
    }
}
} // namespace

std::optional<std::uint64_t> ParseTemporaryName(std::string_view name)
{
    std::string_view prefix = TemporaryPrefix;
    std::string_view suffix = TemporarySuffix;
    if (name.size() != TemporaryNameLength || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::string_view high = middle.substr(0, 8);
    std::string_view low = middle.substr(9);
    if (middle.size() != 17 || middle[8] != '-' || !IsLowerHex(high) || !IsLowerHex(low))
        return std::nullopt;
    return std::stoull(std::string(high), nullptr, 16) << 32 | std::stoull(std::string(low), nullptr, 16);
}

std::string TemporaryName(std::uint64_t bits)
{
    char name[TemporaryNameLength + 1];
    std::snprintf(name, sizeof name, "%s%08x-%08x%s", TemporaryPrefix, static_cast<unsigned>(bits >> 32),
                  static_cast<unsigned>(bits & 0xffffffffu), TemporarySuffix);
    return name;
}

Status WriteFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes)
{
    std::filesystem::path temporary;
    int fd = CreateTemporaryBeside(target, temporary);
    if (fd < 0)
        return Failure("Cannot create", temporary, errno);
    const unsigned char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            int error = written < 0 ? errno : ENOSPC;
            Discard(fd, temporary);
            return Failure("Cannot write", temporary, error);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return CommitTemporary(fd, temporary, target);
}

Status CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                          const Progress& progress)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen())
        return Failure("Cannot open", source, errno);
    struct stat status {};
    int statError = ::fstat(in.Get(), &status) != 0 ? errno : (S_ISREG(status.st_mode) ? 0 : EINVAL);
    if (statError != 0)
        return Failure("Cannot copy", source, statError);
    std::filesystem::path temporary;
    int out = CreateTemporaryBeside(target, temporary);
    if (out < 0)
        return Failure("Cannot create", temporary, errno);
    CopyError copy;
    try {
        copy = CopyContent(in.Get(), out, progress);
    } catch (...) {
        Discard(out, temporary);
        throw;
    }
    in.Close();
    if (copy.error != 0) {
        Discard(out, temporary);
        return Failure(copy.side == Side::Source ? "Cannot read" : "Cannot write",
                       copy.side == Side::Source ? source : temporary, copy.error);
    }
    return CommitTemporary(out, temporary, target);
}

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view text)
{
    return WriteFileAtomically(target, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

} // namespace platform
