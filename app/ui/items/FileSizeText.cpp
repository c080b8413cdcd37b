#include "app/ui/items/FileSizeText.h"

#include <cstdio>

namespace CoreV2::UI::Items {

std::string FileSizeText(std::uint64_t bytes)
{
    char text[32];
    double size = static_cast<double>(bytes);
    if (size < 1024.0 * 1024.0)
        std::snprintf(text, sizeof text, "%.0f KB", size / 1024.0 + 0.5);
    else
        std::snprintf(text, sizeof text, "%.1f MB", size / (1024.0 * 1024.0));
    return text;
}

} // namespace CoreV2::UI::Items
