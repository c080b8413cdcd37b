#pragma once

// The one service through which screens show advertising. It drives the first network (banner, interstitials,
// rewarded ads, the app-open holder) and, through UnityAdsManager, the second network as the fallback for
// interstitials and rewarded ads and as an alternative banner. It reads the stored consent when it starts and
// applies it to every request; interstitials are paced 15 s apart on the platform's monotonic clock.
// UI thread only: the first network's SDK may call back on a thread of its own, so every such callback is handed to
// the UI thread through the SDK's next-frame executor before it touches the manager or runs a caller's callback.
// Callers' callbacks therefore run on the UI thread. It lives on the ads object for the whole run.

#include "app/ads/CallbackSlot.h"
#include "platform/jobs/Job.h"
#include "platform/jobs/Scheduler.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/ThreadChecker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::admob {
class AdRequest;
class BannerView;
class InterstitialAd;
class RewardedAd;
} // namespace platform::admob

namespace CoreV2::Core {
class AppCore;
}

namespace CoreV2::Ads {

class AdmobKeysSO;
class AppopenAd;
class UnityAdsManager;

class AdsManager : public platform::Component {
public:
    enum class ShownBanner { AdMob = 0, UnityAds = 1, None = 2 };

    // The first network's public test units; no operation reads them.
    static constexpr const char* ADMOB_APP_ID_TEST = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* ADMOB_BANNER_ID_TEST = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* ADMOB_INTERSTITITAL_ID_TEST = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* ADMOB_REWARDED_ID_TEST = "ca-app-pub-3940256099942544/1712485313";

    static constexpr const char* IsAdmobNpaKey = "IsAdmobNpa";
    static constexpr const char* IsUnityAdsConsentKey = "IsUnityAdsConsent";
    static constexpr double PacingInterval = 15.0;
    static constexpr float LoaderStep = 0.1f;

    AdsManager();
    ~AdsManager() override;

    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;

    // Configuration and consent.
    float PopupDelay() const { return popupDelay; }
    float GetPopupDelay() const { return popupDelay; }
    const AdmobKeysSO* AdmobConfigModel() const { return admobAppKeys; }
    bool IsAdmobReady() const { return isAdmobReady; }
    void SetIsAdmobReady(bool value) { isAdmobReady = value; }
    ShownBanner CurrentBanner() const { return currentBanner; }
    void SetCurrentBanner(ShownBanner value) { currentBanner = value; }
    // Store the choice at once (with a flush); AdMob requests built afterwards carry the new "npa" value.
    void SetIsPersonalizeAdmobAds(bool personalize);
    void SetIsPersonalizeUnityAds(bool personalize);
    // True while either consent key is missing from the preferences store.
    bool NeedShowConsent() const;

    // Interstitials: shown when one is ready and 15 s have passed since the last ad; onFinish runs when it closes,
    // or at once when none is shown. An empty onFinish keeps a pending callback in place.
    void ShowAdmobInterstitial(std::function<void()> onFinish);
    void CreateAndLoadInterstitial();
    void LoadAdmobInterstitial(bool withShow, std::function<void()> onFinish);

    // Rewarded: the first network's ad when usable, else the second network's video. onResultCallback runs when the
    // reward is earned; onFailCallback when no ad can be shown or the video was not watched to its end.
    void ShowRewardedAdsCombined(std::function<void()> onResultCallback, std::function<void()> onFailCallback);

    void ShowBannerAd();
    void HideBannerAd();

    void ShowAppOpenAd();

    // Raised after every successful app-open load.
    platform::Event<> OnOpenAdLoadedOnStart;

    // For tests and diagnostics.
    UnityAdsManager* UnityAds() const { return unityAdsManager.get(); }
    AppopenAd* AppOpen() const { return appOpenAd.get(); }
    bool IsAdmobBannerShown() const { return isAdmobBannerShown; }
    bool HasBannerView() const { return bannerView != nullptr; }
    bool IsRewardedAdFailedToLoad() const { return rewardedAdFailedToLoad; }
    float WaitTime() const { return waitTime; }
    const std::string& AdmobNpa() const { return isAdmobNpa; }
    double AdsLastShownTime() const { return adsLastShownTime; }
    bool IsOnAdsShownPending() const { return !OnAdsShown.IsEmpty(); }
    bool IsOnRewardedFailedPending() const { return !OnRewardedFailed.IsEmpty(); }

protected:
    void Start() override;

private:
    // The identifiers; throws when the scene set none.
    const AdmobKeysSO& Keys() const;
    platform::admob::AdRequest CreateAdRequest() const;
    void UpdateMetaDataPersonalizeAds(bool isPersonalizeAds);
    void HandleInitCompleteAction();

    bool CheckTimeDelay();
    void InvokeAdsShown(bool success);
    bool IsInterstitialLoaded() const;
    void CreateAndLoadAdInterstitial();
    void DropInterstitial();
    void HandleOnInterstitialAdClosed();
    void HandleOnInterstitialAdFailedToPresent();
    platform::Job LoadInterstitialsAdmob(bool withShow, std::function<void()> onFinish);
    platform::Job LoadInterstititalsUnity(bool withShow);
    void ShowUnityInterstitial();

    void ShowRewarded(std::function<void()> callbackEarned, std::function<void()> onFailCallback);
    void InvokeRewardedFailed();
    bool IsRewardedAdLoaded() const;
    void CreateAndLoadRewardedAd();
    void DropRewarded();
    void HandleUserEarnedReward();
    void HandleOnRewardedAdClosed();
    void HandleRewardedFailedToLoad();

    void RequestAdmobBanner();
    void CheckBannerAndUnsubscribe();
    void HandleOnBannerLoaded();
    void HandleOnBannerFailed();
    void HandleOnBannerClosed();

    // Hands `work` to the UI thread for the next frame; it runs only while the manager lives. Any thread: `self`
    // was made on the UI thread and is only read there.
    static void PostToUi(const platform::Weak<AdsManager>& self, std::function<void(AdsManager&)> work);

    float popupDelay = 3.0f;
    AdmobKeysSO* admobAppKeys = nullptr;
    std::string unityAdsId;
    bool isAdmobReady = false;
    ShownBanner currentBanner = ShownBanner::None;
    Core::AppCore* appCore = nullptr;
    std::unique_ptr<UnityAdsManager> unityAdsManager;
    std::unique_ptr<AppopenAd> appOpenAd;
    std::unique_ptr<platform::admob::BannerView> bannerView;
    std::shared_ptr<platform::admob::InterstitialAd> interstitialAd;
    std::shared_ptr<platform::admob::RewardedAd> rewardedAd;
    bool rewardedAdFailedToLoad = false;
    float waitTime = 0;
    platform::JobHandle loadingJob;
    bool rewardEarned = false;
    bool isAdmobBannerShown = false;
    CallbackSlot OnRewardEarned;
    CallbackSlot OnAdsShown;
    CallbackSlot OnRewardedFailed;
    std::string isAdmobNpa = "1";
    // Time::Realtime() when the last ad finished or paid out; the start-up time until then.
    double adsLastShownTime = 0;

    platform::ThreadChecker uiThread;
    // Listener ids on the held ads and banner view, for unsubscribing.
    std::uint64_t interstitialClosedId = 0;
    std::uint64_t interstitialFailedId = 0;
    std::uint64_t rewardedClosedId = 0;
    std::uint64_t rewardedFailedId = 0;
    std::uint64_t bannerLoadedId = 0;
    std::uint64_t bannerFailedId = 0;
    std::uint64_t bannerClosedId = 0;
    // Count loads and banner views, so that a callback of a load or view that a newer one replaced is dropped.
    std::uint64_t interstitialLoads = 0;
    std::uint64_t rewardedLoads = 0;
    std::uint64_t bannerViews = 0;
};

} // namespace CoreV2::Ads
