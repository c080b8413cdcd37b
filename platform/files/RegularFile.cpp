#include "platform/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "an unknown kind of file";
}

} // namespace

Result<RegularFile> RegularFile::Open(const std::filesystem::path& path, std::string_view what, size_t limit)
{
    std::string where = std::string(what) + " " + path.string();
    // O_NONBLOCK only keeps the open of a pipe from waiting; reads of a regular file ignore it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // errno is taken first: the text that names the file allocates, which may change it.
    if (file.Get() < 0) {
        int error = errno;
        return Error::FromErrno(error, "Cannot open", where);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        int error = errno;
        return Error::FromErrno(error, "Cannot read", where);
    }
    if (!S_ISREG(info.st_mode))
        return Error{ErrorKind::Invalid, "Cannot read", where,
                     std::string("it is ") + KindOf(info.st_mode) + ", not a regular file"};
    auto size = static_cast<size_t>(info.st_size);
    if (size > limit)
        return Error{ErrorKind::TooLarge, "Cannot read", where,
                     "it is larger than " + std::to_string(limit) + " bytes"};
    return RegularFile(std::move(file), size, std::move(where));
}

} // namespace platform
