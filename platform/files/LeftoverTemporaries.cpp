#include "platform/files/LeftoverTemporaries.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileDescriptor.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>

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

bool RemoveIfLeftover(const std::filesystem::directory_entry& entry, TemporariesOwner owner)
{
    std::error_code error;
    if (!ParseTemporaryName(entry.path().filename().string()) ||
        !std::filesystem::is_regular_file(entry.symlink_status(error)))
        return false;
    if (owner == TemporariesOwner::Shared)
        return RemoveUnlocked(entry.path());
    if (!std::filesystem::remove(entry.path(), error) || error) {
        if (error)
            Log::Warning("Cannot remove the leftover temporary file " + entry.path().string() + ": " + error.message());
        return false;
    }
    return true;
}

template <typename Iterator>
size_t RemoveIn(Iterator entries, const std::filesystem::path& folder, TemporariesOwner owner)
{
    size_t removed = 0;
    std::error_code error;
    for (; entries != Iterator(); entries.increment(error)) {
        if (error)
            break;
        removed += RemoveIfLeftover(*entries, owner) ? 1 : 0;
    }
    if (error)
        Log::Warning("Cannot look through " + folder.string() + " for leftover temporary files: " + error.message());
    return removed;
}

} // namespace

size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, bool recursive, TemporariesOwner owner)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return 0;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    size_t removed =
        recursive ? RemoveIn(std::filesystem::recursive_directory_iterator(folder, options, error), folder, owner)
                  : RemoveIn(std::filesystem::directory_iterator(folder, options, error), folder, owner);
    if (error)
        Log::Warning("Cannot look through " + folder.string() + " for leftover temporary files: " + error.message());
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " leftover temporary files of interrupted writes in " +
                  folder.string() + ".");
    return removed;
}

} // namespace platform
