#pragma once

// The gzip form of the index that a static server sends as it is to a client that accepts gzip (nginx's
// gzip_static, a CDN's pre-compressed object), so no server compresses megabytes again on every request. The header
// carries no name and no time: the same bytes always give the same file. Any thread.

#include "platform/base/Result.h"

#include <string_view>
#include <vector>

platform::Result<std::vector<unsigned char>> GzipCopy(std::string_view bytes);
