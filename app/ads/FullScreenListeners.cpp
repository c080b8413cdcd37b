/*
 * Registers three handlers on an ad's full-screen events and keeps the ids that come back, so that
 * the same handlers can later be taken off that ad by id.
 */
#include "app/ads/FullScreenListeners.h"

#include "platform/ads/admob/FullScreenAd.h"

#include <utility>

namespace CoreV2::Ads {

void FullScreenListeners::Subscribe(platform::admob::FullScreenAd& ad, std::function<void()> onOpened,
                                    std::function<void()> onClosed, std::function<void()> onFailed)
{
    openedId = ad.OnAdFullScreenContentOpened.AddListener(std::move(onOpened));
    closedId = ad.OnAdFullScreenContentClosed.AddListener(std::move(onClosed));
    // This event carries an AdError, which the caller's handler does not take, so the lambda drops
    // it.
    failedId = ad.OnAdFullScreenContentFailed.AddListener(
        [failed = std::move(onFailed)](const platform::admob::AdError&) { failed(); });
}

void FullScreenListeners::Unsubscribe(platform::admob::FullScreenAd& ad) const
{
    ad.OnAdFullScreenContentOpened.RemoveListener(openedId);
    ad.OnAdFullScreenContentClosed.RemoveListener(closedId);
    ad.OnAdFullScreenContentFailed.RemoveListener(failedId);
}

} // namespace CoreV2::Ads
