#pragma once

// A scratch file for data too large to hold in memory: made in the temporary folder (TMPDIR, as the rest of the
// app's temporary files) without a name, so that nothing is left behind whatever becomes of the process. It is
// gone once closed. Any thread.

#include <cstdio>
#include <string>

namespace platform {

// Open for reading and writing, or null with `error` saying why.
std::FILE* OpenUnnamedTemporaryFile(std::string& error);

} // namespace platform
