#pragma once

// What the first network's interstitial, rewarded and app-open ads share. The SDK makes them when a load fills and
// hands them over as shared pointers; the app keeps one as long as it wants it. An ad can be shown once: CanShowAd is
// true from the load until the ad has been on screen or is destroyed. Show puts it on screen as a full-screen overlay
// and raises OnAdFullScreenContentOpened, or, when it cannot present itself, raises OnAdFullScreenContentFailed
// instead; an ad that fails once on screen raises Opened, then Failed. When the user closes it
// OnAdFullScreenContentClosed is raised. The events come on the SDK's callback thread, at the frame after what caused
// them. Destroy takes the ad off the screen without an event and drops whatever it still owed. Everything but the
// response information is UI-thread only; subscribe on the UI thread.

#include "platform/ads/AdFormat.h"
#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/AdTypes.h"
#include "platform/ads/admob/ResponseInfo.h"
#include "platform/base/Event.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::admob {

class AdmobStandIn;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    // Only the SDK makes ads.
    class Key {
        Key() = default;
        friend class AdmobStandIn;
    };

    FullScreenAd(Key, AdFormat format, ResponseInfo responseInfo);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    bool CanShowAd() const;
    void Destroy();
    // Fixed when the ad loaded, so readable from any thread.
    const ResponseInfo& GetResponseInfo() const { return responseInfo; }

    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;

protected:
    // `onReward` is the rewarded ad's reward callback; empty for the other formats.
    void Present(std::function<void(Reward)> onReward);

private:
    friend class AdmobStandIn;

    AdFormat format;
    ResponseInfo responseInfo;
    bool presented = false;
    bool destroyed = false;
};

template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<LoadAdError> error)>;

} // namespace platform::admob
