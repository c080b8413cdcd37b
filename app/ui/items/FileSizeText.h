#pragma once

// A file's size as the pages show it: whole kilobytes under a megabyte, else megabytes with one decimal ("12.5 MB"),
// the same in every language.

#include <cstdint>
#include <string>

namespace CoreV2::UI::Items {

std::string FileSizeText(std::uint64_t bytes);

} // namespace CoreV2::UI::Items
