#include "platform/ads/admob/RewardedAd.h"

#include "platform/ads/admob/AdmobStandIn.h"

#include <cassert>

namespace platform::admob {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<RewardedAd> callback)
{
    AdmobStandIn* sdk = AdmobStandIn::Current();
    assert(sdk && "no ad SDK stand-in: the host creates AdNetworks before the scene starts");
    if (!sdk)
        return;
    sdk->LoadFullScreen(
        AdFormat::AdmobRewarded, adUnitId, request,
        [](FullScreenAd::Key key, ResponseInfo info) { return std::make_shared<RewardedAd>(key, std::move(info)); },
        [done = std::move(callback)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // An empty callback is skipped. The cast relies on the ad coming from the factory
            // above.
            if (done)
                done(std::static_pointer_cast<RewardedAd>(std::move(ad)), std::move(error));
        });
}

} // namespace platform::admob
