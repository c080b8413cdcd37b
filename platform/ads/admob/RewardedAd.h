#pragma once

// The first network's rewarded ad. Load works as the interstitial's (format admob.rewarded). Show puts it on
// screen as "Test rewarded video" with a countdown; when it reaches zero (the profile's rewardAfter seconds,
// or at once on `ad reward`) the reward callback runs on the SDK's callback thread with the reward, once. The ad
// stays on screen until closed; closing it before the reward forfeits the reward. UI thread.

#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/FullScreenAd.h"

#include <functional>
#include <string>

namespace platform::admob {

class RewardedAd final : public FullScreenAd {
public:
    RewardedAd(Key key, ResponseInfo info) : FullScreenAd(key, AdFormat::AdmobRewarded, std::move(info)) {}

    static void Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<RewardedAd> callback);
    void Show(std::function<void(Reward)> userRewardEarnedCallback) { Present(std::move(userRewardEarnedCallback)); }
};

} // namespace platform::admob
