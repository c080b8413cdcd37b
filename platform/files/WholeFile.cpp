#include "platform/files/WholeFile.h"

#include "platform/files/FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string Where(std::string_view what, const std::filesystem::path& file)
{
    return std::string(what) + " " + file.string();
}

// NOTE: a fresh buffer faulted in 4 KB at a time costs more than the read into it: for 64 MB on our machines about
// 50 ms of page faults and zeroing against 25 ms of copying. Transparent huge pages, asked for before the first
// touch, take the faults and the zeroing down to a few milliseconds. Only whole pages inside the buffer are
// advised; the advice is a hint, so a refusal is ignored.
void AdviseHugePages(void* buffer, size_t size)
{
    constexpr size_t Worthwhile = size_t{4} << 20;
    if (size < Worthwhile)
        return;
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto start = (reinterpret_cast<uintptr_t>(buffer) + page - 1) & ~(page - 1);
    auto end = (reinterpret_cast<uintptr_t>(buffer) + size) & ~(page - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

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

Result<std::vector<unsigned char>> ReadWholeFile(const std::filesystem::path& path, std::string_view what, size_t limit)
{
    // O_NONBLOCK only keeps the open of a pipe from waiting; reads of a regular file ignore it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // errno is taken first: the text that names the file allocates, which may change it.
    if (file.Get() < 0) {
        int error = errno;
        return Error::FromErrno(error, "Cannot open", Where(what, path));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        int error = errno;
        return Error::FromErrno(error, "Cannot read", Where(what, path));
    }
    if (!S_ISREG(info.st_mode))
        return Error{ErrorKind::Invalid, "Cannot read", Where(what, path),
                     std::string("it is ") + KindOf(info.st_mode) + ", not a regular file"};
    auto size = static_cast<size_t>(info.st_size);
    if (size > limit)
        return Error{ErrorKind::TooLarge, "Cannot read", Where(what, path),
                     "it is larger than " + std::to_string(limit) + " bytes"};

    std::vector<unsigned char> bytes;
    try {
        bytes.reserve(size);
        AdviseHugePages(bytes.data(), size);
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Error::FromErrno(ENOMEM, "Cannot read", Where(what, path));
    }
    // One read fills the buffer; the loop only continues a read the kernel cut short (signals, reads over 2 GB).
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(file.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            return Error::FromErrno(error, "Cannot read", Where(what, path));
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    // A file that shrank since fstat gives what it still holds; one that grew gives the size it had then.
    bytes.resize(got);
    return bytes;
}

} // namespace platform
