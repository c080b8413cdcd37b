#pragma once

// The one service through which screens show advertising. It drives the first network (banner, interstitials,
// rewarded ads, the app-open holder) and, through UnityAdsManager, the second network as the fallback for
// interstitials and rewarded ads and as an alternative banner. It reads the stored consent when it starts and
// applies it to every request of both networks. Each format has its own part (InterstitialAds with the pacing, which
// keeps interstitials 15 s away from any full-screen ad on the platform's monotonic clock; RewardedAds; BannerAds;
// the full-screen ones, AppopenAd too, each a policy on a FullScreenAdSlot); the manager holds the configuration, the
// consent and the second-network adapter they share.
// UI thread only: the first network's SDK may call back on a thread of its own, so every such callback is handed to
// the UI thread through the SDK's next-frame executor before it touches the manager or runs a caller's callback.
// Callers' callbacks therefore run on the UI thread. It lives on the ads object for the whole run.

#include "app/ads/BannerAds.h"
#include "app/ads/InterstitialAds.h"
#include "app/ads/RewardedAds.h"
#include "platform/base/Event.h"
#include "platform/base/ThreadChecker.h"
#include "platform/runtime/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::admob {
class AdRequest;
}

namespace CoreV2::Core {
class AppCore;
}

namespace CoreV2::Ads {

class AdmobKeysSO;
class AppopenAd;
class UnityAdsManager;

class AdsManager : public platform::Component {
public:
    using ShownBanner = BannerAds::ShownBanner;

    // The first network's public test units; no operation reads them.
    static constexpr const char* ADMOB_APP_ID_TEST = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* ADMOB_BANNER_ID_TEST = "ca-app-pub-3940256099942544/2934735716";
    static constexpr const char* ADMOB_INTERSTITITAL_ID_TEST = "ca-app-pub-3940256099942544/4411468910";
    static constexpr const char* ADMOB_REWARDED_ID_TEST = "ca-app-pub-3940256099942544/1712485313";

    static constexpr const char* IsAdmobNpaKey = "IsAdmobNpa";
    static constexpr const char* IsUnityAdsConsentKey = "IsUnityAdsConsent";
    // The range a scene may give popupDelay. Screens timed by the delay check their own marks against the shortest
    // (the loading screen must open the menu before it ends, at twice the delay).
    static constexpr float MinPopupDelay = 0.5f;
    static constexpr float MaxPopupDelay = 3600;
    static constexpr double PacingInterval = InterstitialAds::PacingInterval;
    static constexpr float LoaderStep = InterstitialAds::LoaderStep;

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
    ShownBanner CurrentBanner() const { return banner.CurrentBanner(); }
    void SetCurrentBanner(ShownBanner value) { banner.SetCurrentBanner(value); }
    // Store the choice at once (with a flush); AdMob requests built afterwards carry the new "npa" value.
    void SetIsPersonalizeAdmobAds(bool personalize);
    void SetIsPersonalizeUnityAds(bool personalize);
    // True while either consent key is missing from the preferences store. No full-screen ad shows meanwhile: an
    // interstitial request completes at once, a rewarded one runs its failure callback.
    bool NeedShowConsent() const;

    // Interstitials: shown when one is ready and 15 s have passed since the last full-screen ad; onFinish runs when
    // it closes, or at once when none is shown. An empty onFinish keeps a pending callback in place.
    void ShowAdmobInterstitial(std::function<void()> onFinish);
    void CreateAndLoadInterstitial();
    void LoadAdmobInterstitial(bool withShow, std::function<void()> onFinish);

    // Rewarded: the first network's ad when usable, else the second network's video. onResultCallback runs when the
    // reward is earned; onFailCallback when no ad can be shown (none ready, or the first network's ad failed to present
    // itself) or the video was not watched to its end; onSkippedCallback when the first network's ad was closed
    // before its reward, which withholds both others.
    void ShowRewardedAdsCombined(std::function<void()> onResultCallback, std::function<void()> onFailCallback,
                                 std::function<void()> onSkippedCallback = {});

    void ShowBannerAd();
    void HideBannerAd();

    void ShowAppOpenAd();

    // Raised after every successful app-open load.
    platform::Event<> OnOpenAdLoadedOnStart;

    // For tests and diagnostics.
    UnityAdsManager* UnityAds() const { return unityAdsManager.get(); }
    AppopenAd* AppOpen() const { return appOpenAd.get(); }
    bool IsAdmobBannerShown() const { return banner.IsAdmobBannerShown(); }
    bool HasBannerView() const { return banner.HasBannerView(); }
    bool IsRewardedAdFailedToLoad() const { return rewarded.IsRewardedAdFailedToLoad(); }
    float WaitTime() const { return interstitials.WaitTime(); }
    const std::string& AdmobNpa() const { return isAdmobNpa; }
    double AdsLastShownTime() const { return interstitials.AdsLastShownTime(); }
    bool IsOnAdsShownPending() const { return interstitials.IsCallbackHeld() || interstitials.IsRequestPending(); }
    bool IsOnRewardedFailedPending() const { return rewarded.IsFailureCallbackHeld() || rewarded.IsShowing(); }

protected:
    void Start() override;

private:
    // Each format keeps its own state; the manager gives them the identifiers, the consent, the second network and
    // the hand-over to the UI thread.
    friend class InterstitialAds;
    friend class RewardedAds;
    friend class BannerAds;

    // The identifiers; throws when the scene set none.
    const AdmobKeysSO& Keys() const;
    // Every first-network request, the app-open ad's included, carries the consent as its "npa" extra.
    platform::admob::AdRequest CreateAdRequest() const;
    void UpdateMetaDataPersonalizeAds(bool isPersonalizeAds);
    void HandleInitCompleteAction();
    bool IsRewardedShowing() const { return rewarded.IsShowing(); }
    bool IsAppOpenShowing() const;

    // Hands `work` to the UI thread for the next frame; it runs only while the manager lives. Any thread: `self`
    // was made on the UI thread and is only read there.
    static void PostToUi(const platform::Weak<AdsManager>& self, std::function<void(AdsManager&)> work);

    float popupDelay = 3.0f;
    AdmobKeysSO* admobAppKeys = nullptr;
    std::string unityAdsId;
    bool isAdmobReady = false;
    Core::AppCore* appCore = nullptr;
    std::unique_ptr<UnityAdsManager> unityAdsManager;
    std::unique_ptr<AppopenAd> appOpenAd;
    std::string isAdmobNpa = "1";
    // A consent choice was stored when the run started; app-open ads wait for such a run.
    bool choiceStoredAtLaunch = false;
    InterstitialAds interstitials{*this};
    RewardedAds rewarded{*this};
    BannerAds banner{*this};

    platform::ThreadChecker uiThread;
};

} // namespace CoreV2::Ads
