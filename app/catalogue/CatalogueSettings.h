#pragma once

// Where the online catalogue is and whom to trust for it, as the assets' catalogue.json says, with what the run was
// told over it (platform::CatalogueOverride: --catalogue, the device profile). An empty address means no online
// catalogue: the app shows its built-in entries only, and so it does when the key is missing or unusable, since an
// index nobody can verify is never taken. Plain values, any thread.

#include "platform/base/Result.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
struct CatalogueOverride;
}

struct CatalogueSettings {
    static constexpr const char* AssetFile = "catalogue.json";

    std::string url;
    // The second line of minisign's .pub file ("RW...").
    std::string publicKey;
    std::chrono::minutes updateInterval{60};
    std::uint64_t thumbnailCacheBytes = std::uint64_t{64} << 20;

    // The whole file is refused, naming the field, when a field has the wrong type or a number is out of range.
    [[nodiscard]] static platform::Result<CatalogueSettings> Parse(std::string_view json);
    void Apply(const platform::CatalogueOverride& over);
    bool IsOnline() const { return !url.empty(); }
};
