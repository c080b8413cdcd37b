#pragma once

// The app's read-only packaged assets under one root directory (`assets/` beside the binary, or --assets). A read
// takes the whole file and is complete when the call returns, the way a phone's asset request is once waited for.
// Nothing here writes. Any thread: the object holds only its root.

#include "platform/base/Result.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

class AssetFiles {
public:
    explicit AssetFiles(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }

    // The file's content, read with one read into a buffer of its size (see ReadWholeFile for the kinds of failure).
    // A path that is absolute or has a ".." part is refused without touching the disk. A failure is also logged as a
    // warning.
    Result<std::vector<unsigned char>> ReadAll(std::string_view relativePath) const;

private:
    std::filesystem::path root;
};

} // namespace platform
