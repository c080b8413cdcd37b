#pragma once

// The first network's identifiers the app is built with: the application, and the banner, interstitial, rewarded,
// native and app-open units. Set in the scene and never written by the app. An empty AppOpenAdId means the app
// shows no app-open ads. UI thread, as every component.

#include "platform/runtime/Component.h"

#include <string>

namespace CoreV2::Ads {

class AdmobKeysSO : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    const std::string& AppId() const { return appId; }
    const std::string& BannerId() const { return bannerId; }
    const std::string& InterstitialAdId() const { return interstitialAdId; }
    const std::string& RewardedAdId() const { return rewardedAdId; }
    const std::string& NativeAdId() const { return nativeAdId; }
    const std::string& AppOpenAdId() const { return appOpenAdId; }

private:
    std::string appId;
    std::string bannerId;
    std::string interstitialAdId;
    std::string rewardedAdId;
    std::string nativeAdId;
    std::string appOpenAdId;
};

} // namespace CoreV2::Ads
