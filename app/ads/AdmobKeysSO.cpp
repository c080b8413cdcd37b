/*
 * Binds the six identifier strings to named fields; changing a name here changes the key a scene
 * has to use.
 */
#include "app/ads/AdmobKeysSO.h"

#include "platform/runtime/Fields.h"

namespace CoreV2::Ads {

void AdmobKeysSO::Visit(platform::Fields& f)
{
    f.Field("appId", appId);
    f.Field("bannerId", bannerId);
    f.Field("interstitialAdId", interstitialAdId);
    f.Field("rewardedAdId", rewardedAdId);
    f.Field("nativeAdId", nativeAdId);
    f.Field("appOpenAdId", appOpenAdId);
}

} // namespace CoreV2::Ads
