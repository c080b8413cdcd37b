#pragma once

// The three listeners a format puts on the first network's full-screen ad it holds (opened, closed, failed to
// present), kept so that they can be taken off again before the ad is dropped. The SDK raises the events on its
// callback thread: each handler must hand its work to the UI thread. Subscribe and Unsubscribe run on the UI thread.

#include <cstdint>
#include <functional>

namespace platform::admob {
class FullScreenAd;
}

namespace CoreV2::Ads {

class FullScreenListeners {
public:
    void Subscribe(platform::admob::FullScreenAd& ad, std::function<void()> onOpened, std::function<void()> onClosed,
                   std::function<void()> onFailed);
    void Unsubscribe(platform::admob::FullScreenAd& ad) const;

private:
    std::uint64_t openedId = 0;
    std::uint64_t closedId = 0;
    std::uint64_t failedId = 0;
};

} // namespace CoreV2::Ads
