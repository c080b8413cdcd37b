#include "platform/files/PrivateStorage.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RootedPath.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

PrivateStorage::PrivateStorage(std::filesystem::path storageRoot) : root(std::move(storageRoot)) {}

std::filesystem::path PrivateStorage::DefaultRoot()
{
    std::filesystem::path base;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // NOTE: the XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (data && std::filesystem::path(data).is_absolute()) {
        base = data;
    } else if (home && *home) {
        base = std::filesystem::path(home) / ".local/share";
    } else {
        std::error_code error;
        base = std::filesystem::temp_directory_path(error);
        if (error)
            base = "/tmp";
    }
    return base / "modshelf";
}

bool PrivateStorage::DirectoryExists(std::string_view relativePath) const
{
    auto path = PathUnderRoot(root, relativePath);
    std::error_code ignored;
    return path && std::filesystem::is_directory(*path, ignored);
}

bool PrivateStorage::FileExists(std::string_view relativePath) const
{
    auto path = PathUnderRoot(root, relativePath);
    std::error_code ignored;
    return path && std::filesystem::is_regular_file(*path, ignored);
}

Status PrivateStorage::CreateDirectory(std::string_view relativePath) const
{
    auto path = PathUnderRoot(root, relativePath);
    if (!path)
        return RefusedPathError(root, relativePath);
    std::error_code error;
    std::filesystem::create_directories(*path, error);
    // NOTE: an existing file in the way may or may not be reported by create_directories; the check below is.
    std::error_code ignored;
    if (!std::filesystem::is_directory(*path, ignored)) {
        ErrorKind kind = std::filesystem::exists(*path, ignored) ? ErrorKind::Invalid : ErrorKind::Failed;
        return Error{kind, "Cannot create", "the directory " + path->string(),
                     error ? error.message() : "a file of that name is in the way"};
    }
    return {};
}

Status PrivateStorage::Delete(std::string_view relativePath) const
{
    auto path = PathUnderRoot(root, relativePath);
    if (!path)
        return RefusedPathError(root, relativePath);
    // unlink would refuse a directory too, but with a message ("Is a directory") that reads like a system fault.
    struct stat info {};
    if (::lstat(path->c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return Error{ErrorKind::Invalid, "Cannot delete", path->string(), "it is a directory, not a file"};
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
        int error = errno;
        return Error::FromErrno(error, "Cannot delete", path->string());
    }
    return {};
}

Status PrivateStorage::WriteAllBytes(std::string_view relativePath, std::span<const unsigned char> bytes) const
{
    auto path = PathUnderRoot(root, relativePath);
    if (!path)
        return RefusedPathError(root, relativePath);
    return WriteFileAtomically(*path, bytes);
}

} // namespace platform
