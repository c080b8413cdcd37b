#pragma once

// The first network's banner: a view of a unit, a size and a position, owned by the app. LoadAd asks for an ad
// (recorded as admob.banner with its extras); after the format's latency OnBannerAdLoaded or OnBannerAdLoadFailed
// is raised on the SDK's callback thread. A loaded view is on screen ("Test banner", a strip at its position above
// every page) unless hidden; Show and Hide only change whether it is, and a view hidden before its load stays
// hidden. A tap on the strip opens its full-screen page ("Test banner page"); closing that page raises
// OnAdFullScreenContentClosed. A newer LoadAd supersedes an unfinished one. Destroy, or destroying the view, takes
// it off the screen and drops what it still owed. UI thread; subscribe on the UI thread.

#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/AdTypes.h"
#include "platform/base/Event.h"

#include <cstdint>
#include <string>

namespace platform::admob {

class BannerView {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    Event<> OnBannerAdLoaded;
    Event<const LoadAdError&> OnBannerAdLoadFailed;
    Event<> OnAdFullScreenContentClosed;

private:
    // The stand-in's slot for this view; 0 once destroyed, or when no stand-in was installed.
    std::uint64_t id = 0;
};

} // namespace platform::admob
