#pragma once

// The simulated device, as platform data the app never reads: for now its screen (size in pixels and safe area).
// Read from assets/device/desktop.json or --device FILE; a file that cannot be used ends start-up like a bad scene.

#include "platform/math/Vec2.h"
#include "platform/scene/LoadError.h"

#include <optional>
#include <string>

namespace platform {

struct DeviceProfile {
    int screenWidth = 540;
    int screenHeight = 960;
    Rect safeArea{0, 0, 540, 960};

    [[nodiscard]] static std::optional<LoadError> Load(const std::string& file, DeviceProfile& profile);
};

} // namespace platform
