#include "platform/files/LeftoverTemporaries.h"

#include "platform/files/AtomicFile.h"
#include "platform/log/Log.h"

#include <cerrno>
#include <csignal>

namespace platform {

namespace {

bool IsRunning(pid_t pid)
{
    // EPERM: a process of another user has that id.
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

bool RemoveIfLeftover(const std::filesystem::directory_entry& entry)
{
    std::optional<pid_t> writer = TemporaryFileWriter(entry.path().filename().string());
    std::error_code error;
    if (!writer || !std::filesystem::is_regular_file(entry.symlink_status(error)) || IsRunning(*writer))
        return false;
    if (!std::filesystem::remove(entry.path(), error) || error) {
        if (error)
            Log::Warning("Cannot remove the leftover temporary file " + entry.path().string() + ": " + error.message());
        return false;
    }
    return true;
}

template <typename Iterator>
size_t RemoveIn(Iterator entries, const std::filesystem::path& folder)
{
    size_t removed = 0;
    std::error_code error;
    for (; entries != Iterator(); entries.increment(error)) {
        if (error)
            break;
        removed += RemoveIfLeftover(*entries) ? 1 : 0;
    }
    if (error)
        Log::Warning("Cannot look through " + folder.string() + " for leftover temporary files: " + error.message());
    return removed;
}

} // namespace

size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, bool recursive)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return 0;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    size_t removed = recursive ? RemoveIn(std::filesystem::recursive_directory_iterator(folder, options, error), folder)
                               : RemoveIn(std::filesystem::directory_iterator(folder, options, error), folder);
    if (error)
        Log::Warning("Cannot look through " + folder.string() + " for leftover temporary files: " + error.message());
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " leftover temporary files of interrupted writes in " +
                  folder.string() + ".");
    return removed;
}

} // namespace platform
