#pragma once

// The ads manager's interstitials and the pacing that every full-screen ad obeys. One request at a time: a request
// is pending from the moment its ad is asked for until that ad has closed, failed, or its second-network video
// ended; a request that comes while one is pending, or while another full-screen ad is on screen, completes at once
// as not shown and leaves the pending one alone. The pacing time stamp moves whenever a full-screen ad that was on
// screen leaves it, whatever its format, so no interstitial follows another ad within 15 seconds. The first
// network's interstitial is kept loaded in the slot beneath; failed loads and failures to present load again after a
// growing delay. UI thread: the slot and the manager hand every SDK callback over before it reaches this.

#include "app/ads/CallbackSlot.h"
#include "app/ads/FullScreenAdSlot.h"
#include "platform/jobs/Job.h"
#include "platform/jobs/Scheduler.h"

#include <functional>

namespace CoreV2::Ads {

class AdsManager;

class InterstitialAds : public FullScreenAdSlot {
public:
    static constexpr double PacingInterval = 15.0;
    static constexpr float LoaderStep = 0.1f;

    explicit InterstitialAds(AdsManager& manager);
    ~InterstitialAds() override;

    // Pacing counts from start-up until the first ad.
    void Start();
    void ShowAdmobInterstitial(std::function<void()> onFinish);
    void CreateAndLoadInterstitial();
    void LoadAdmobInterstitial(bool withShow, std::function<void()> onFinish);

    // A full-screen ad of another format has left the screen: the next 15 s show no interstitial.
    void StampAdShown();
    // An interstitial request is waiting for its ad to show or end.
    bool IsRequestPending() const { return requestPending; }
    // The close of a first-network rewarded ad completes the held callback too.
    void CompleteHeldCallback() { OnAdsShown.Complete(); }

    bool IsCallbackHeld() const { return !OnAdsShown.IsEmpty(); }
    double AdsLastShownTime() const { return adsLastShownTime; }
    float WaitTime() const { return waitTime; }

private:
    bool CheckTimeDelay();
    void InvokeAdsShown(bool success);
    // The pending request's ad has ended, or will not show after all.
    void EndRequest(bool shown);
    bool IsInterstitialLoaded() const { return CanShowAd(); }
    void CreateAndLoadAdInterstitial();
    void Reload() override { CreateAndLoadAdInterstitial(); }
    void OnAdLoaded() override { ResetRetry(); }
    void OnLoadFailed(const platform::admob::LoadAdError* error) override;
    void OnAdClosed() override;
    void OnAdFailedToPresent(bool wasOnScreen, const std::string& message) override;
    void ShowUnityInterstitial();
    platform::Job LoadInterstitialsAdmob(bool withShow, std::function<void()> onFinish);
    platform::Job LoadInterstititalsUnity(bool withShow);

    AdsManager& manager;
    CallbackSlot OnAdsShown;
    // Time::Realtime() when the last full-screen ad left the screen; the start-up time until then.
    double adsLastShownTime = 0;
    float waitTime = 0;
    platform::JobHandle loadingJob;
    bool requestPending = false;
};

} // namespace CoreV2::Ads
