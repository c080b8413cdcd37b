#include "platform/files/UnnamedTemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace platform {

std::FILE* OpenUnnamedTemporaryFile(std::string& error)
{
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed) {
        error = "there is no temporary folder: " + failed.message();
        return nullptr;
    }
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, its name removed at once.
        std::string pattern = (folder / "modshelf-scratch-XXXXXX").string();
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(pattern.c_str());
    }
    if (fd < 0) {
        error = "cannot make a temporary file in " + folder.string() + ": " + std::generic_category().message(errno);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w+b");
    if (!file) {
        error = "cannot open a temporary file in " + folder.string() + ": " + std::generic_category().message(errno);
        ::close(fd);
    }
    return file;
}

} // namespace platform
