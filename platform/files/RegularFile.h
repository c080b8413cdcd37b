#pragma once

// A regular file opened for reading and checked on its descriptor, for the readers that take a file whole
// (ReadWholeFile, MappedFile): the open never blocks (a named pipe would wait for a writer), and its kind and size
// are checked on the opened descriptor, so nothing can be swapped in between the check and the read. A folder,
// pipe, device or socket is refused, naming what it is. Owned by one thread at a time.

#include "platform/base/Result.h"
#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class RegularFile {
public:
    // `what` names the file in an error's `where`, e.g. "the asset" in "Cannot open the asset PATH: why". Nothing
    // at the path (or a file where one of its folders should be) is ErrorKind::Missing, a file over `limit`
    // TooLarge, something that is no regular file Invalid.
    [[nodiscard]] static Result<RegularFile> Open(const std::filesystem::path& file, std::string_view what,
                                                  size_t limit);

    int Descriptor() const { return descriptor.Get(); }
    // When it was opened.
    size_t Size() const { return size; }
    // What names it in an error's `where`.
    const std::string& Where() const { return where; }

private:
    RegularFile(FileDescriptor file, size_t bytes, std::string named)
        : descriptor(std::move(file)), size(bytes), where(std::move(named))
    {}

    FileDescriptor descriptor;
    size_t size;
    std::string where;
};

} // namespace platform
