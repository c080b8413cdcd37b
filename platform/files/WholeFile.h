#pragma once

// A whole regular file read into a buffer of its size with one read, the way assets are read. Any thread.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WholeFile {
    bool success = false;
    // Larger than the limit asked for: nothing was read.
    bool tooLarge = false;
    // Empty on success; otherwise what went wrong, naming the file as `what` and its path.
    std::string error;
    // The content: what the file held when read, which is less than its size then if it shrank meanwhile.
    std::vector<unsigned char> bytes;
};

// `what` names the file in an error, e.g. "the asset" in "Cannot open the asset PATH: why".
WholeFile ReadWholeFile(const std::filesystem::path& file, std::string_view what,
                        size_t limit = std::numeric_limits<size_t>::max());

} // namespace platform
