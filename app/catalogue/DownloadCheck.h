#pragma once

// Holds a downloaded file (an add-on, a thumbnail, a screenshot) to what the accepted index says of it, its size
// and SHA-256, before anything uses it: the index is signed, the files are not, so this is what makes them trusted.
// Any thread; a file is hashed where it lies, in bounded memory.

#include "app/catalogue/CatalogueEntry.h"
#include "platform/base/Result.h"

#include <filesystem>
#include <span>
#include <string_view>

class DownloadCheck {
public:
    static platform::Status Bytes(const CatalogueFile& expected, std::span<const unsigned char> bytes);
    static platform::Status Bytes(const CatalogueFile& expected, std::string_view bytes);
    // The size is compared first, so a file of the wrong size is never hashed.
    static platform::Status File(const CatalogueFile& expected, const std::filesystem::path& file);
};
