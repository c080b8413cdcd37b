#pragma once

// A whole regular file read into a buffer of its size with one read, the way assets are read. Any thread.
// Whatever stands at the path, it never blocks and never reads more than the limit: it is opened and checked as a
// RegularFile, so a folder, pipe, device or socket is refused, naming what it is.

#include "platform/base/Result.h"

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The content: what the file held when read, which is less than its size then if it shrank meanwhile. `what`
// names the file in an error's `where`, e.g. "the asset" in "Cannot open the asset PATH: why". Nothing at the path
// (or a file where one of its folders should be) is ErrorKind::Missing, a file over `limit` TooLarge (nothing is
// read), something that is no regular file Invalid.
Result<std::vector<unsigned char>> ReadWholeFile(const std::filesystem::path& file, std::string_view what,
                                                 size_t limit = std::numeric_limits<size_t>::max());

} // namespace platform
