#include "platform/ads/admob/InterstitialAd.h"

#include "platform/ads/admob/AdmobStandIn.h"

#include <cassert>

namespace platform::admob {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          AdLoadCallback<InterstitialAd> callback)
{
    AdmobStandIn* sdk = AdmobStandIn::Current();
    assert(sdk && "no ad SDK stand-in: the host creates AdNetworks before the scene starts");
    if (!sdk)
        return;
    sdk->LoadFullScreen(
        AdFormat::AdmobInterstitial, adUnitId, request,
        [](FullScreenAd::Key key, ResponseInfo info) { return std::make_shared<InterstitialAd>(key, std::move(info)); },
        [done = std::move(callback)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // The cast relies on the ad being one the factory above made; a null ad stays null.
            if (done)
                done(std::static_pointer_cast<InterstitialAd>(std::move(ad)), std::move(error));
        });
}

} // namespace platform::admob
