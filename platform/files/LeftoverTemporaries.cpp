#include "platform/files/LeftoverTemporaries.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

// Another run's file being written is locked by its writer. Taking the lock makes it ours until the removal, so a
// writer that just created it and has not locked it yet finds it gone once it has, and makes another.
bool RemoveUnlocked(const std::filesystem::path& file)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.IsOpen() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat locked {
    }, named{};
    // Still the file that was locked, not a new one that took the name since.
    if (::fstat(fd.Get(), &locked) != 0 || ::lstat(file.c_str(), &named) != 0 || locked.st_dev != named.st_dev ||
        locked.st_ino != named.st_ino)
        return false;
    if (::unlink(file.c_str()) != 0) {
        Log::Warning("Cannot remove the leftover temporary file " + file.string() + ": " +
                     std::generic_category().message(errno));
        return false;
    }
    return true;
}

bool RemoveLeftover(const std::filesystem::path& file, TemporariesOwner owner)
{
    if (owner == TemporariesOwner::Shared)
        return RemoveUnlocked(file);
    std::error_code error;
    if (!std::filesystem::remove(file, error) || error) {
        if (error)
            Log::Warning("Cannot remove the leftover temporary file " + file.string() + ": " + error.message());
        return false;
    }
    return true;
}

void CannotLookThrough(const std::filesystem::path& folder, int error)
{
    Log::Warning("Cannot look through " + folder.string() +
                 " for leftover temporary files: " + std::generic_category().message(error));
}

// Through readdir, and a name is matched before a path is made of it: the data folder holds thousands of cached
// pictures, and this runs before the first frame. `fd` is the folder's, opened without following a link; it is
// closed here.
size_t RemoveIn(int fd, const std::filesystem::path& folder, bool recursive, TemporariesOwner owner)
{
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        CannotLookThrough(folder, errno);
        ::close(fd);
        return 0;
    }
    size_t removed = 0;
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(listing);
        if (!item) {
            if (errno != 0)
                CannotLookThrough(folder, errno);
            break;
        }
        std::string_view name = item->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = item->d_type;
        if (type == DT_UNKNOWN) {
            struct stat status {};
            if (::fstatat(::dirfd(listing), item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_LNK;
        }
        if (type == DT_REG && ParseTemporaryName(name)) {
            removed += RemoveLeftover(folder / name, owner) ? 1 : 0;
        } else if (type == DT_DIR && recursive) {
            int inner = ::openat(::dirfd(listing), item->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A folder this run may not read holds nothing it wrote.
            if (inner >= 0)
                removed += RemoveIn(inner, folder / name, true, owner);
            else if (errno != EACCES)
                CannotLookThrough(folder / name, errno);
        }
    }
    ::closedir(listing);
    return removed;
}

} // namespace

size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, bool recursive, TemporariesOwner owner)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return 0;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        CannotLookThrough(folder, errno);
        return 0;
    }
    size_t removed = RemoveIn(fd, folder, recursive, owner);
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " leftover temporary files of interrupted writes in " +
                  folder.string() + ".");
    return removed;
}

} // namespace platform
