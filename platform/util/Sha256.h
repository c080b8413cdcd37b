#pragma once

// SHA-256 of a byte string, as lower-case hex; scripts compare saved files with it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Sha256Hex(std::string_view bytes);
// The same for a file's content, read in bounded pieces; nothing when the file cannot be read.
std::optional<std::string> Sha256HexOfFile(const std::filesystem::path& file);

} // namespace platform
