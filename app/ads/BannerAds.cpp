/*
 * Moves between three states kept in currentBanner: None, the first network's view, or the second
 * network's banner. ShowBannerAd either reveals the existing view or posts RequestAdmobBanner,
 * which replaces the view, subscribes to it and starts its load; only the loaded event turns the
 * state to AdMob. Two counters guard the deferred work: hides cancels posted requests, and views
 * drops events from a replaced view. Until the load succeeds the state stays None, so a hide in
 * that time destroys the view.
 */
#include "app/ads/BannerAds.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AdsManager.h"
#include "app/ads/UnityAdsManager.h"
#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/BannerView.h"

namespace CoreV2::Ads {

BannerAds::BannerAds(AdsManager& owner) : manager(owner) {}
// Defined here because destroying bannerView needs the complete BannerView type.
BannerAds::~BannerAds() = default;

void BannerAds::ShowBannerAd()
{
    switch (currentBanner) {
    case ShownBanner::AdMob:
        // An existing view is reused without a new load, and Show is called only if it was hidden.
        // The AdMob state without a view, possible through SetCurrentBanner, falls through to a
        // new request.
        if (bannerView) {
            if (!isAdmobBannerShown)
                bannerView->Show();
            isAdmobBannerShown = true;
            return;
        }
        break;
    case ShownBanner::None: break;
    case ShownBanner::UnityAds:
        if (manager.unityAdsManager)
            manager.unityAdsManager->ShowBanner();
        return;
    }
    // The hide count is captured now and compared when the work runs. Show at count 0 followed by
    // a hide makes it 1, so the request is dropped; a further show captures 1 and goes through.
    AdsManager::PostToUi(platform::Weak<AdsManager>(&manager), [hide = hides](AdsManager& m) {
        if (m.banner.hides == hide)
            m.banner.RequestAdmobBanner();
    });
}

void BannerAds::HideBannerAd()
{
    // Counted in every state, before the switch, so a pending request is cancelled even when there
    // is nothing on screen to hide.
    ++hides;
    switch (currentBanner) {
    case ShownBanner::AdMob:
        if (bannerView && isAdmobBannerShown) {
            isAdmobBannerShown = false;
            bannerView->Hide();
        }
        return;
    // A view may exist in this state, still loading or failed; destroying it keeps a late load
    // from putting a banner on screen after the hide.
    case ShownBanner::None: CheckBannerAndUnsubscribe(); return;
    case ShownBanner::UnityAds:
        if (manager.unityAdsManager)
            manager.unityAdsManager->HideBanner();
        return;
    }
}

void BannerAds::RequestAdmobBanner()
{
    // Read first, so that a missing configuration throws before the current view is torn down.
    const std::string& unit = manager.Keys().BannerId();
    CheckBannerAndUnsubscribe();
    bannerView = std::make_unique<platform::admob::BannerView>(unit, platform::admob::AdSize::Banner,
                                                               platform::admob::AdPosition::Bottom);
    // Each view gets its own number. If view 1 posts an event and view 2 replaces it before the
    // next frame, the handler compares 1 with 2 and does nothing.
    std::uint64_t view = ++views;
    platform::Weak<AdsManager> self(&manager);
    // Each event comes on the SDK's callback thread and counts only while its view is the one held.
    auto forward = [self, view](void (BannerAds::*handler)()) {
        AdsManager::PostToUi(self, [view, handler](AdsManager& m) {
            if (m.banner.bannerView && m.banner.views == view)
                (m.banner.*handler)();
        });
    };
    loadedId = bannerView->OnBannerAdLoaded.AddListener([forward] { forward(&BannerAds::HandleOnBannerLoaded); });
    closedId =
        bannerView->OnAdFullScreenContentClosed.AddListener([forward] { forward(&BannerAds::HandleOnBannerClosed); });
    failedId = bannerView->OnBannerAdLoadFailed.AddListener(
        [forward](const platform::admob::LoadAdError&) { forward(&BannerAds::HandleOnBannerFailed); });
    // Started after the listeners are attached, so that no outcome of the load can be missed.
    bannerView->LoadAd(manager.CreateAdRequest());
}

void BannerAds::CheckBannerAndUnsubscribe()
{
    // Without a view the state is left as it is, including UnityAds.
    if (!bannerView)
        return;
    // Listeners go first, so Destroy cannot raise an event into this object. Events already posted
    // are stopped by the view check in RequestAdmobBanner.
    bannerView->OnBannerAdLoaded.RemoveListener(loadedId);
    bannerView->OnAdFullScreenContentClosed.RemoveListener(closedId);
    bannerView->OnBannerAdLoadFailed.RemoveListener(failedId);
    currentBanner = ShownBanner::None;
    bannerView->Destroy();
    bannerView.reset();
}

void BannerAds::HandleOnBannerLoaded()
{
    currentBanner = ShownBanner::AdMob;
    isAdmobBannerShown = true;
}

// The failed view stays held, but with the state None the next show replaces it with a fresh one.
void BannerAds::HandleOnBannerFailed() { currentBanner = ShownBanner::None; }

void BannerAds::HandleOnBannerClosed() { currentBanner = ShownBanner::None; }

} // namespace CoreV2::Ads
