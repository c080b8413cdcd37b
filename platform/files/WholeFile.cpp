#include "platform/files/WholeFile.h"

#include "platform/files/FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

WholeFile Failed(const char* verb, std::string_view what, const std::filesystem::path& file, std::string cause)
{
    WholeFile result;
    result.error = std::string(verb) + " " + std::string(what) + " " + file.string() + ": " + cause;
    result.cause = std::move(cause);
    return result;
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

WholeFile ReadWholeFile(const std::filesystem::path& path, std::string_view what, size_t limit)
{
    // O_NONBLOCK only keeps the open of a pipe from waiting; reads of a regular file ignore it.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        int error = errno;
        WholeFile result = Failed("Cannot open", what, path, std::strerror(error));
        result.missing = error == ENOENT || error == ENOTDIR;
        return result;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return Failed("Cannot read", what, path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        return Failed("Cannot read", what, path, std::string("it is ") + KindOf(info.st_mode) + ", not a regular file");
    auto size = static_cast<size_t>(info.st_size);
    if (size > limit) {
        WholeFile result = Failed("Cannot read", what, path, "it is larger than " + std::to_string(limit) + " bytes");
        result.tooLarge = true;
        return result;
    }

    WholeFile result;
    try {
        result.bytes.reserve(size);
        AdviseHugePages(result.bytes.data(), size);
        result.bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Failed("Cannot read", what, path, std::strerror(ENOMEM));
    }
    // One read fills the buffer; the loop only continues a read the kernel cut short (signals, reads over 2 GB).
    size_t got = 0;
    while (got < result.bytes.size()) {
        ssize_t n = ::read(file.Get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failed("Cannot read", what, path, std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    // A file that shrank since fstat gives what it still holds; one that grew gives the size it had then.
    result.bytes.resize(got);
    result.success = true;
    return result;
}

} // namespace platform
