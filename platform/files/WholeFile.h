#pragma once

// A whole regular file read into a buffer of its size with one read, the way assets are read. Any thread.
// Whatever stands at the path, it never blocks and never reads more than the limit: the file is opened without
// waiting for a writer (a named pipe would wait for one), and its kind and size are checked on the opened
// descriptor, so nothing can be swapped in between the check and the read. A folder, pipe, device or socket is
// refused, naming what it is.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WholeFile {
    bool success = false;
    // Nothing at the path (or a file where one of its folders should be).
    bool missing = false;
    // Larger than the limit asked for: nothing was read.
    bool tooLarge = false;
    // Empty on success; otherwise what went wrong, naming the file as `what` and its path.
    std::string error;
    // The same without the file: "it is a folder, not a regular file", "Permission denied".
    std::string cause;
    // The content: what the file held when read, which is less than its size then if it shrank meanwhile.
    std::vector<unsigned char> bytes;
};

// `what` names the file in an error, e.g. "the asset" in "Cannot open the asset PATH: why".
WholeFile ReadWholeFile(const std::filesystem::path& file, std::string_view what,
                        size_t limit = std::numeric_limits<size_t>::max());

} // namespace platform
