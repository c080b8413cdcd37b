#pragma once

// Whether a name from outside (an add-on's file name, a save name) can name a file inside a folder and nothing
// else: not empty, not "." or "..", no separator ('/' or '\\'), and no control character (a newline, a NUL, DEL),
// which would make the file a trap to list, quote or open.

#include <string_view>

namespace platform {

bool IsPlainFileName(std::string_view name);

} // namespace platform
