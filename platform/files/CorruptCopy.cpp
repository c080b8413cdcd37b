#include "platform/files/CorruptCopy.h"

#include <system_error>

namespace platform {

namespace {

std::filesystem::path CorruptCopyName(const std::filesystem::path& file)
{
    std::filesystem::path oldest;
    std::filesystem::file_time_type oldestTime = std::filesystem::file_time_type::max();
    for (int copy = 1; copy <= MaxCorruptCopies; ++copy) {
        std::filesystem::path name = file;
        name += copy == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(copy);
        std::error_code error;
        auto time = std::filesystem::last_write_time(name, error);
        if (error && !std::filesystem::exists(std::filesystem::symlink_status(name, error)))
            return name;
        if (!error && time < oldestTime) {
            oldestTime = time;
            oldest = name;
        }
    }
    if (oldest.empty()) {
        oldest = file;
        oldest += ".corrupt";
    }
    return oldest;
}

} // namespace

Result<std::filesystem::path> MoveAsideAsCorrupt(const std::filesystem::path& file)
{
    std::filesystem::path aside = CorruptCopyName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error)
        return Error{ErrorKind::Failed, "Cannot move aside", file.string(), error.message()};
    return aside;
}

std::string AsideOutcome(const Result<std::filesystem::path>& aside)
{
    return aside ? "it was moved aside to " + aside->string()
                 : "it could not be moved aside (" + aside.GetError().cause + ")";
}

} // namespace platform
