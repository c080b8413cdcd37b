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

WholeFile Failed(std::string error)
{
    WholeFile result;
    result.error = std::move(error);
    return result;
}

std::string Failure(const char* verb, std::string_view what, const std::filesystem::path& file, int error)
{
    return std::string(verb) + " " + std::string(what) + " " + file.string() + ": " + std::strerror(error);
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

} // namespace

WholeFile ReadWholeFile(const std::filesystem::path& path, std::string_view what, size_t limit)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return Failed(Failure("Cannot open", what, path, errno));
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return Failed(Failure("Cannot read", what, path, errno));
    if (!S_ISREG(info.st_mode))
        return Failed("Cannot read " + std::string(what) + " " + path.string() + ": it is not a regular file");
    auto size = static_cast<size_t>(info.st_size);
    if (size > limit) {
        WholeFile result = Failed("Cannot read " + std::string(what) + " " + path.string() + ": it is larger than " +
                                  std::to_string(limit) + " bytes");
        result.tooLarge = true;
        return result;
    }

    WholeFile result;
    try {
        result.bytes.reserve(size);
        AdviseHugePages(result.bytes.data(), size);
        result.bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Failed(Failure("Cannot read", what, path, ENOMEM));
    }
    // One read fills the buffer; the loop only continues a read the kernel cut short (signals, reads over 2 GB).
    size_t got = 0;
    while (got < result.bytes.size()) {
        ssize_t n = ::read(file.Get(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Failed(Failure("Cannot read", what, path, errno));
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
