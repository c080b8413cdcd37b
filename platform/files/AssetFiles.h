#pragma once

// The app's read-only packaged assets under one root directory (`assets/` beside the binary, or --assets). A read
// takes the whole file and is complete when the call returns, the way a phone's asset request is once waited for;
// the result still says `done` so callers written for a request that completes later read the same. Nothing here
// writes. Any thread: the object holds only its root.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct AssetRead {
    bool done = true;
    bool success = false;
    // Empty on success; otherwise what went wrong, naming the file.
    std::string error;
    // The file's content; empty when the read failed.
    std::vector<unsigned char> bytes;
};

class AssetFiles {
public:
    explicit AssetFiles(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root; }

    // Reads root / relativePath with one read into a buffer of the file's size. A path that is absolute or has a ".."
    // part is refused without touching the disk. A failure is also logged as a warning, since the app may take
    // whatever bytes arrived without looking at the outcome.
    [[nodiscard]] AssetRead ReadAll(std::string_view relativePath) const;

private:
    std::filesystem::path root;
};

} // namespace platform
