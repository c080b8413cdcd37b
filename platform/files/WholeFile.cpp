#include "platform/files/WholeFile.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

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

Result<std::vector<unsigned char>> ReadWholeFile(const std::filesystem::path& path, std::string_view what, size_t limit)
{
    Result<RegularFile> file = RegularFile::Open(path, what, limit);
    if (!file)
        return file.GetError();
    const size_t size = file->Size();
    const std::string& where = file->Where();

    std::vector<unsigned char> bytes;
    try {
        bytes.reserve(size);
        AdviseHugePages(bytes.data(), size);
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return Error::FromErrno(ENOMEM, "Cannot read", where);
    }
    // One read fills the buffer; the loop only continues a read the kernel cut short (signals, reads over 2 GB).
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(file->Descriptor(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int error = errno;
            return Error::FromErrno(error, "Cannot read", where);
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
