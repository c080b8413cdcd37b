#pragma once

// SHA-256 as lower-case hex, computed by libcrypto (see CryptoLibrary.h): the installed badge compares an add-on's
// packaged file with the one recorded at its install, and scripts compare saved files. Any thread.
// When libcrypto cannot be opened every digest fails, and the log says why once.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Empty when the digest cannot be computed; no digest is empty, so it equals none.
std::string Sha256Hex(std::string_view bytes);
// The same for a file's content, read in large pieces. `progress`, when given, is called after each piece with the
// bytes hashed so far, the last time with the file's size. Nothing when the file cannot be read (logged as a
// warning naming it) or the digest cannot be computed.
std::optional<std::string> Sha256HexOfFile(const std::filesystem::path& file,
                                           const std::function<void(std::uint64_t bytesDone)>& progress = {});

} // namespace platform
