#pragma once

// A damaged file of the app's own is kept aside for a person to look at rather than overwritten: it is renamed to
// the first free of `<name>.corrupt`, `<name>.corrupt-2`, ... `<name>.corrupt-MaxCorruptCopies`, and when all are
// taken over the oldest of them, so the latest few stay. Whatever stands at the name (a folder, a pipe, a link) is
// moved as it is, never read. Any thread, one caller per file at a time.

#include "platform/base/Result.h"

#include <filesystem>
#include <string>

namespace platform {

inline constexpr int MaxCorruptCopies = 5;

// Where the file went.
Result<std::filesystem::path> MoveAsideAsCorrupt(const std::filesystem::path& file);

// "it was moved aside to COPY" or "it could not be moved aside (why)", for the line that reports the damage.
std::string AsideOutcome(const Result<std::filesystem::path>& aside);

} // namespace platform
