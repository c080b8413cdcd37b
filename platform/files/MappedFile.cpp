#include "platform/files/MappedFile.h"

#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace platform {

Result<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::string_view what, size_t limit,
                                    Access access)
{
    Result<RegularFile> file = RegularFile::Open(path, what, limit);
    if (!file)
        return file.GetError();
    // An empty file cannot be mapped and needs no mapping.
    if (file->Size() == 0)
        return MappedFile(nullptr, 0);
    void* mapped = ::mmap(nullptr, file->Size(), PROT_READ, MAP_PRIVATE, file->Descriptor(), 0);
    if (mapped == MAP_FAILED) {
        int error = errno;
        return Error::FromErrno(error, "Cannot read", file->Where());
    }
    // Read once from start to end, the kernel may read ahead further and drop what is behind sooner; read here and
    // there, reading ahead would only fill memory with what is never read.
    ::madvise(mapped, file->Size(), access == Access::Sequential ? MADV_SEQUENTIAL : MADV_RANDOM);
    return MappedFile(mapped, file->Size());
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data(std::exchange(other.data, nullptr)), size(std::exchange(other.size, 0))
{}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        this->~MappedFile();
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

MappedFile::~MappedFile()
{
    if (data)
        ::munmap(data, size);
}

void MappedFile::Release(size_t begin, size_t end) const
{
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<uintptr_t>(data);
    end = std::min(end, size);
    auto first = (base + begin + page - 1) & ~(page - 1);
    auto last = (base + end) & ~(page - 1);
    if (begin < end && last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace platform
