#pragma once

// The first network's interstitial. Load asks for one: after the format's latency the callback gets the ad, or an
// error, or (behaviour "null") neither, on the SDK's callback thread. Show puts it on screen as "Test interstitial"
// until the user closes it. The request is recorded (format admob.interstitial, unit, extras). UI thread.

#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/FullScreenAd.h"

#include <string>

namespace platform::admob {

class InterstitialAd final : public FullScreenAd {
public:
    InterstitialAd(Key key, ResponseInfo info) : FullScreenAd(key, AdFormat::AdmobInterstitial, std::move(info)) {}

    static void Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<InterstitialAd> callback);
    void Show() { Present(nullptr); }
};

} // namespace platform::admob
