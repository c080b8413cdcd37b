#pragma once

// Signs a file as the catalogue's readers expect it: Debian's `minisign -S -s KEY -m FILE -t COMMENT`, started with
// posix_spawnp and an argument vector, never through a shell, so no path or comment can become a command. minisign
// writes FILE.minisig beside the file, prehashed (its default), and asks on the terminal for the key's password
// when it has one. Blocks until minisign ends.

#include "platform/base/Result.h"

#include <filesystem>
#include <string>

platform::Status SignWithMinisign(const std::filesystem::path& secretKey, const std::filesystem::path& file,
                                  const std::string& trustedComment);
