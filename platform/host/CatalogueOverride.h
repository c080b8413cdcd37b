#pragma once

// Which online catalogue this run was told to use over the one the app's assets name: the index's address from
// --catalogue, else from the device profile's "catalogue" section, and the public key from that section. Empty
// fields leave the assets' values. Set once before the scene loads; read-only afterwards, any thread.

#include <string>

namespace platform {

struct CatalogueOverride {
    std::string url;
    std::string publicKey;
};

} // namespace platform
