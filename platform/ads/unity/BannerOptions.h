#pragma once

// The second network's banner settings: where the banner sits, and the callbacks of a banner load (loaded, or an
// error with its message) and of a banner show (shown, hidden, clicked). Empty callbacks are not called. The SDK
// calls them on the UI thread, at the frame after what caused them.

#include <functional>
#include <string>

namespace platform::unityads {

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct BannerOptions {
    std::function<void()> showCallback;
    std::function<void()> hideCallback;
    std::function<void()> clickCallback;
};

} // namespace platform::unityads
