#pragma once

// The simulated device, as platform data the app never reads: its screen (size in pixels and safe area), what
// the add-on plugin finds on it (section "plugin"), how its ad networks behave (section "ads", see AdsProfile)
// how its store's review service answers (section "review", see review::ReviewProfile) and which online catalogue
// it trusts (section "catalogue": "url" and "publicKey", over what the assets' catalogue.json says).
// Read from assets/device/desktop.json or --device FILE; a file that cannot be used ends start-up like a bad scene,
// and so does anything else at the path (a folder, a named pipe, a device), which is never read.
// A section or key that is absent keeps its default.

#include "platform/ads/AdsProfile.h"
#include "platform/base/Result.h"
#include "platform/bridge/PluginProfile.h"
#include "platform/math/Vec2.h"
#include "platform/review/ReviewProfile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct DeviceProfile {
    // The longest side a screen may have: the drawing surface costs 4 bytes a pixel (64 MB at 4096 x 4096).
    static constexpr int MaxScreenSide = 4096;
    // Far more than a profile needs; a larger file is refused unread.
    static constexpr size_t MaxFileBytes = 1 << 20;

    int screenWidth = 540;
    int screenHeight = 960;
    Rect safeArea{0, 0, 540, 960};
    PluginProfile plugin;
    AdsProfile ads;
    review::ReviewProfile review;
    // Empty: what the assets say.
    struct Catalogue {
        std::string url;
        std::string publicKey;
    } catalogue;

    // Fills `profile` from the file; a failure is a LoadError, `profile` then holding part of the file at most.
    static Status Load(const std::string& file, DeviceProfile& profile);
};

} // namespace platform
