#include "platform/files/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Failure(const std::string& what, const std::filesystem::path& file, int error)
{
    return what + " " + file.string() + ": " + std::strerror(error);
}

// Unique per process and call, so concurrent writers never share a temporary file. Fixed in length whatever the
// target's name, so a target whose name is near the file-name limit can still be written; the writer's process id
// is in it so that leftovers of a crashed writer can be told from files being written now.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter{0};
    char name[TemporaryNameLength + 1];
    std::snprintf(name, sizeof name, "%s%08x-%08x%s", TemporaryPrefix, static_cast<unsigned>(::getpid()),
                  counter++, TemporarySuffix);
    return target.parent_path() / name;
}

bool IsLowerHex(std::string_view digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::optional<pid_t> TemporaryFileWriter(std::string_view name)
{
    std::string_view prefix = TemporaryPrefix;
    std::string_view suffix = TemporarySuffix;
    if (name.size() != TemporaryNameLength || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    std::string_view pid = middle.substr(0, 8);
    if (middle.size() != 17 || middle[8] != '-' || !IsLowerHex(pid) || !IsLowerHex(middle.substr(9)))
        return std::nullopt;
    unsigned long value = std::stoul(std::string(pid), nullptr, 16);
    return static_cast<pid_t>(value);
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes)
{
    std::filesystem::path temporary = TemporaryBeside(target);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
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
            ::close(fd);
            ::unlink(temporary.c_str());
            return Failure("Cannot write", temporary, error);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failure("Cannot flush", temporary, error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Failure("Cannot close", temporary, error);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return Failure("Cannot replace", target, error);
    }
    std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
    int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view text)
{
    return WriteFileAtomically(target, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

} // namespace platform
