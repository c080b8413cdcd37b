#pragma once

// Writes a whole file so that a crash, a full disk or a failed write never leaves it half written: the bytes go to
// a temporary file beside it, which is flushed to the disk and then renamed over the target, and the directory is
// synced so the rename itself survives a power cut. Until the rename the old file, if any, stays as it was.
// The writer holds an advisory lock (flock) on its temporary file from its creation to the rename, which is how a
// leftover of a dead writer is told from a file being written (see LeftoverTemporaries).
// Any thread; two writers of one path at once end with one of the two whole files.

#include "platform/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The temporary files' names, the same length for every target: the prefix, 64 random bits as two groups of 8
// lower-case hex digits joined by '-', the suffix. Earlier versions put their process id and a counter in the two
// groups; such names are read the same way, so their leftovers are still found.
inline constexpr const char* TemporaryPrefix = ".modshelf-";
inline constexpr const char* TemporarySuffix = ".tmp";
inline constexpr size_t TemporaryNameLength = 31;

// The 64 bits in a temporary file's name; nothing for any other name.
std::optional<std::uint64_t> ParseTemporaryName(std::string_view fileName);
// The temporary file name that carries `bits`.
std::string TemporaryName(std::uint64_t bits);

// A failure names the file it happened to (the temporary one for a failed write); the temporary file is removed.
Status WriteFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes);
Status WriteFileAtomically(const std::filesystem::path& target, std::string_view text);
// The same for a copy of the regular file `source`, streamed in bounded memory (inside the kernel where it can).
// `progress`, when given, is called on the calling thread after each piece with the bytes copied so far, the last
// time with the whole size; if it throws, the copy stops as a failed one does, and the exception goes on.
Status CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                          const std::function<void(std::uint64_t bytesCopied)>& progress = {});

} // namespace platform
