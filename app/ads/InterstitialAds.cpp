#include "app/ads/InterstitialAds.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AdsManager.h"
#include "app/ads/UnityAdsManager.h"
#include "app/core/AppCore.h"
#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/InterstitialAd.h"
#include "platform/base/Time.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace CoreV2::Ads {

using platform::admob::LoadAdError;
using platform::unityads::UnityAdsShowCompletionState;

InterstitialAds::InterstitialAds(AdsManager& owner) : manager(owner) {}
InterstitialAds::~InterstitialAds() = default;

void InterstitialAds::Start() { adsLastShownTime = platform::Time::Realtime(); }

bool InterstitialAds::CheckTimeDelay()
{
    double elapsed = platform::Time::Realtime() - adsLastShownTime;
    std::ostringstream text;
    // NOTE: the pacing check's seconds since the last ad, read back by AdsManager_test and ads_after_app_open.script.
    text << "CTD: " << elapsed;
    platform::Log::Info(text.str());
    return platform::Time::Realtime() - adsLastShownTime >= PacingInterval;
}

void InterstitialAds::StampAdShown() { adsLastShownTime = platform::Time::Realtime(); }

void InterstitialAds::InvokeAdsShown(bool success)
{
    if (success)
        StampAdShown();
    OnAdsShown.Complete();
}

void InterstitialAds::EndRequest(bool shown)
{
    requestPending = false;
    InvokeAdsShown(shown);
}

void InterstitialAds::ShowAdmobInterstitial(std::function<void()> onFinish)
{
    if (requestPending || manager.IsRewardedShowing() || manager.IsAppOpenShowing()) {
        // NOTE: a second ad cannot be on screen; completing the pending request here would end it under its ad.
        if (onFinish)
            onFinish();
        return;
    }
    if (onFinish)
        OnAdsShown.Store(std::move(onFinish));
    if (manager.NeedShowConsent()) {
        // NOTE: no full-screen ad before the user has answered the consent question.
        InvokeAdsShown(false);
        return;
    }
    if (IsInterstitialLoaded()) {
        if (CheckTimeDelay()) {
            requestPending = true;
            std::weak_ptr<platform::admob::FullScreenAd> ad = WeakAd();
            // The request stays pending until the ad closes, or fails to present itself.
            AdsManager::PostToUi(platform::Weak<AdsManager>(&manager), [ad](AdsManager& m) {
                InterstitialAds& self = m.interstitials;
                bool held = self.Holds(ad);
                if (held && !m.IsRewardedShowing() && !m.IsAppOpenShowing())
                    self.HeldAs<platform::admob::InterstitialAd>().Show();
                else
                    self.EndRequest(false);
            });
            return;
        }
        // NOTE: too early for an ad; the second network is not tried either.
    } else if (CheckTimeDelay() && manager.unityAdsManager &&
               manager.unityAdsManager->IsVideoAdReady(UnityAdsManager::InterstitialPlacement)) {
        ShowUnityInterstitial();
        return;
    }
    InvokeAdsShown(false);
}

void InterstitialAds::ShowUnityInterstitial()
{
    requestPending = true;
    platform::Weak<AdsManager> self(&manager);
    // Skipped or not, a video that ended counts as shown.
    manager.unityAdsManager->ShowUnityAd(
        UnityAdsManager::InterstitialPlacement,
        [self](UnityAdsShowCompletionState) {
            if (AdsManager* m = self.Get())
                m->interstitials.EndRequest(true);
        },
        nullptr);
}

void InterstitialAds::CreateAndLoadInterstitial()
{
    AdsManager::PostToUi(platform::Weak<AdsManager>(&manager),
                         [](AdsManager& m) { m.interstitials.CreateAndLoadAdInterstitial(); });
}

void InterstitialAds::CreateAndLoadAdInterstitial()
{
    const std::string& unit = manager.Keys().InterstitialAdId();
    Load<platform::admob::InterstitialAd>(unit, manager.CreateAdRequest());
}

void InterstitialAds::OnLoadFailed(const LoadAdError* error)
{
    platform::Log::Error("interstitial ad failed to load an ad with error : " +
                         (error ? error->ToString() : std::string()));
    RetryLoad(manager.GetEngine().Jobs());
}

void InterstitialAds::OnAdClosed()
{
    EndRequest(true);
    CreateAndLoadAdInterstitial();
}

void InterstitialAds::OnAdFailedToPresent(bool wasOnScreen, const std::string&)
{
    // An ad that was on screen before it failed counts as shown for pacing. Either way the request ends here, and
    // the ad is not shown again: a fresh one is loaded after the retry delay.
    EndRequest(wasOnScreen);
    Drop();
    RetryLoad(manager.GetEngine().Jobs());
}

void InterstitialAds::LoadAdmobInterstitial(bool withShow, std::function<void()> onFinish)
{
    if (!manager.appCore)
        throw std::logic_error("AdsManager has no AppCore: bind it in the installer.");
    if (manager.appCore->IsFirstAdRun()) {
        loadingJob = manager.GetEngine().Jobs().Start(LoadInterstitialsAdmob(withShow, std::move(onFinish)), &manager);
        return;
    }
    if (onFinish)
        onFinish();
}

platform::Job InterstitialAds::LoadInterstitialsAdmob(bool withShow, std::function<void()> onFinish)
{
    Core::AppCore& appCore = *manager.appCore;
    if (onFinish)
        OnAdsShown.Store(std::move(onFinish));
    if (!appCore.IsFirstAdRun()) {
        if (IsInterstitialLoaded()) {
            if (withShow && CheckTimeDelay())
                ShowAdmobInterstitial(nullptr);
            else
                InvokeAdsShown(false);
        } else {
            loadingJob = manager.GetEngine().Jobs().Start(LoadInterstititalsUnity(withShow), &manager);
        }
        co_return;
    }
    waitTime = 0;
    while (true) {
        if (IsInterstitialLoaded()) {
            appCore.SetIsFirstAdRun(false);
            if (withShow && CheckTimeDelay())
                ShowAdmobInterstitial(nullptr);
            else
                InvokeAdsShown(false);
            co_return;
        }
        waitTime += LoaderStep;
        if (waitTime >= manager.popupDelay) {
            loadingJob.Stop();
            loadingJob = manager.GetEngine().Jobs().Start(LoadInterstititalsUnity(true), &manager);
            co_return;
        }
        co_await platform::Wait::Seconds(LoaderStep);
    }
}

platform::Job InterstitialAds::LoadInterstititalsUnity(bool withShow)
{
    Core::AppCore& appCore = *manager.appCore;
    UnityAdsManager& unity = *manager.unityAdsManager;
    waitTime = 0;
    if (!appCore.IsFirstAdRun()) {
        if (unity.IsVideoAdReady(UnityAdsManager::InterstitialPlacement) && withShow && !manager.NeedShowConsent() &&
            CheckTimeDelay())
            ShowUnityInterstitial();
        else
            InvokeAdsShown(false);
        co_return;
    }
    while (true) {
        if (unity.IsVideoAdReady(UnityAdsManager::InterstitialPlacement)) {
            // NOTE: no ad is shown here; the first ready ad only ends the wait.
            InvokeAdsShown(true);
            appCore.SetIsFirstAdRun(false);
            co_return;
        }
        waitTime += LoaderStep;
        if (!(manager.popupDelay > waitTime)) {
            appCore.SetIsFirstAdRun(false);
            InvokeAdsShown(false);
            waitTime = 0;
            co_return;
        }
        co_await platform::Wait::Seconds(LoaderStep);
    }
}

} // namespace CoreV2::Ads
