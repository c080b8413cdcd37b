#pragma once

// Runs another program as a baseline for a figure of ours (`cp`, `sha256sum`): started with posix_spawnp and an
// argument vector, never a shell, and waited for.

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// True when the program started and exited with 0. Its standard output goes to `output` when given (replacing
// that file), else it is shared with the benchmark's.
bool RunProgram(std::vector<std::string> argv, const std::filesystem::path& output = {});

} // namespace bench
