#pragma once

// A regular file mapped read-only into memory, unmapped with the object: for a reader that goes through megabytes
// once (the stored catalogue index), which then needs no buffer of the file's size, or one that reads here and there
// (a font face), of which only the parts read are ever held. Release gives back the pages of
// a part already read, so what stays resident is the part being read, not all that was; a later read of a released
// part reads it from the file again. The file is opened and checked as ReadWholeFile does (never blocks, refuses
// what is no regular file or is over the limit). NOTE: a file truncated by someone else while mapped ends the
// process on the next read past its end; map only files that are replaced by rename (AtomicFile), never rewritten.
// Text and Release may be called from several threads at once.

#include "platform/base/Result.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace platform {

class MappedFile {
public:
    // How the file will be read, so the kernel reads ahead for a reader that goes from start to end only.
    enum class Access { Sequential, Scattered };

    // As ReadWholeFile: `what` names the file in an error's `where`; Missing, TooLarge or Invalid as it says.
    [[nodiscard]] static Result<MappedFile> Open(const std::filesystem::path& file, std::string_view what, size_t limit,
                                                 Access access = Access::Sequential);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view Text() const { return {static_cast<const char*>(data), size}; }
    // The whole pages inside [begin, end) of Text() are no longer held in memory; a hint, so a refusal is ignored.
    void Release(size_t begin, size_t end) const;

private:
    MappedFile(void* mapped, size_t bytes) : data(mapped), size(bytes) {}

    void* data = nullptr;
    size_t size = 0;
};

} // namespace platform
