#pragma once

// Confines a path that names a file under a root directory (the assets, the private storage) to that directory.
// The check is on the text alone: a path that is absolute or has a ".." part is refused, whether or not it would
// end up inside; symbolic links within the root are trusted, since only the platform and the app put files there.

#include "platform/base/Error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// root / relative, or nothing when `relative` is empty, absolute, has a ".." part or holds a NUL character.
[[nodiscard]] std::optional<std::filesystem::path> PathUnderRoot(const std::filesystem::path& root,
                                                                 std::string_view relative);

// The error of a refused path, Invalid: "Refused the path "../x": it must be relative and stay inside ROOT."
Error RefusedPathError(const std::filesystem::path& root, std::string_view relative);

} // namespace platform
