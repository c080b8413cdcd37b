#include "platform/files/RootedPath.h"

namespace platform {

std::optional<std::filesystem::path> PathUnderRoot(const std::filesystem::path& root, std::string_view relative)
{
    // NOTE: a NUL would cut the path short where it reaches the system, so "a\0/../../x" must not pass as "a".
    if (relative.empty() || relative.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::filesystem::path path(relative);
    if (path.has_root_path())
        return std::nullopt;
    for (const auto& part : path) {
        if (part == "..")
            return std::nullopt;
    }
    return root / path;
}

Error RefusedPathError(const std::filesystem::path& root, std::string_view relative)
{
    std::string quoted = "\"";
    quoted.append(relative).append("\"");
    return {ErrorKind::Invalid, "Refused the path", std::move(quoted),
            "it must be relative and stay inside " + root.string() + "."};
}

} // namespace platform
