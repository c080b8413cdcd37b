/*
 * Runs a loop of load, wait, show and reload around the single ad held by the base slot. A return
 * to the foreground calls ShowAd; the ad's close or failure comes back through the slot's
 * overrides, which clear the showing flag and schedule Reload, and that leads to LoadAd again. A
 * load that finishes only raises the event: it does not show the ad by itself. The showing flag
 * covers the time from the Show call, while the slot's own opened mark starts later, when the SDK
 * reports the ad open.
 */
#include "app/ads/AppopenAd.h"

#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/AppOpenAd.h"
#include "platform/ads/admob/AppStateEventNotifier.h"
#include "platform/ads/admob/MobileAdsEventExecutor.h"
#include "platform/log/Log.h"

#include <utility>

namespace CoreV2::Ads {

using platform::admob::MobileAdsEventExecutor;

// The event is kept by reference, so its owner must outlive the holder. The load comes last in the
// body because it already uses the unit id and createRequest.
AppopenAd::AppopenAd(platform::Scheduler& scheduler, std::string unitId, platform::Event<>& onOpenAdLoadedOnStart,
                     std::function<platform::admob::AdRequest()> makeRequest)
    : jobs(scheduler), OnOpenAdLoadedOnStart(onOpenAdLoadedOnStart),
      appOpenUnitId(unitId.empty() ? std::string(TestAppOpenUnitId) : std::move(unitId)),
      createRequest(std::move(makeRequest))
{
    (void)expireTime;
    platform::Weak<AppopenAd> self(this);
    // Raised on the SDK's callback thread: only the hand-over happens there.
    platform::admob::AppStateEventNotifier::AppStateChanged().AddListener([self](platform::admob::AppState state) {
        MobileAdsEventExecutor::ExecuteInUpdateWhileAlive(
            self, [state](AppopenAd& holder) { holder.OnAppStateChanged(state); });
    });
    LoadAd();
}

void AppopenAd::LoadAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Goes through DestroyAd, not just the slot's Drop, because the showing flag has to be cleared
    // along with the ad.
    DestroyAd();
    platform::Log::Info("Loading app open ad.");
    // The consent applies to app-open requests as to every other request of the network.
    Load<platform::admob::AppOpenAd>(appOpenUnitId, createRequest ? createRequest() : platform::admob::AdRequest{});
}

void AppopenAd::OnAdLoaded()
{
    platform::Log::Info("App open ad loaded with response : " +
                        HeldAs<platform::admob::AppOpenAd>().GetResponseInfo().GetResponseId());
    // The slot stores the ad and subscribes to its events before this override runs, so a listener
    // may call ShowAd from here.
    OnOpenAdLoadedOnStart.Invoke();
}

void AppopenAd::OnLoadFailed(const platform::admob::LoadAdError* error)
{
    if (!error) {
        platform::Log::Warning("Unexpected error: App open ad load event fired with  null ad and null error.");
        return;
    }
    platform::Log::Warning("App open ad failed to load an ad with error : " + error->GetMessage());
    RetryLoad(jobs);
}

void AppopenAd::DestroyAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!HasAd())
        return;
    platform::Log::Info("Destroying app open ad.");
    // Dropping the ad removes its listeners, so no close event would come to clear the flag; left
    // true, it would make ShowAd refuse every later ad.
    showing = false;
    Drop();
}

void AppopenAd::ShowAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (showing) {
        platform::Log::Info("App open ad is already on screen.");
        return;
    }
    // An ad that has been on screen cannot be shown again: it waits for its reload.
    if (!CanShowAd()) {
        platform::Log::Warning("App open ad is not ready yet.");
        return;
    }
    // Set before Show, so that a foreground change arriving before the SDK reports the ad open
    // finds the flag and returns.
    showing = true;
    // A reload still waiting from an earlier failure would destroy the ad on screen; its end schedules the next.
    CancelReload();
    platform::Log::Info("Showing app open ad.");
    HeldAs<platform::admob::AppOpenAd>().Show();
}

void AppopenAd::LogResponseInfo()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // The check is required: HeldAs is used only while an ad is held.
    if (HasAd())
        platform::Log::Info(HeldAs<platform::admob::AppOpenAd>().GetResponseInfo().ToString());
}

void AppopenAd::OnAdClosed()
{
    // Cleared before the event is raised, so a listener that asks IsShowing gets false.
    showing = false;
    OnShownAdEnded.Invoke();
    platform::Log::Info("App open ad full screen content present.");
    LogResponseInfo();
    // The closed ad is still held up to here, which is why its response info can be logged; the
    // scheduled LoadAd destroys it.
    RestartLoad(jobs);
}

void AppopenAd::OnAdFailedToPresent(bool wasOnScreen, const std::string& message)
{
    showing = false;
    // An ad that never opened took no screen time, so it must not restart the interstitial pacing;
    // one that failed after opening counts like a closed one.
    if (wasOnScreen)
        OnShownAdEnded.Invoke();
    platform::Log::Warning("App open ad failed to open full screen content with error : " + message);
    RetryLoad(jobs);
}

void AppopenAd::OnAppStateChanged(platform::admob::AppState state)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    platform::Log::Info("App State changed to : " + std::string(platform::admob::ToString(state)));
    if (state == platform::admob::AppState::Foreground)
        ShowAd();
}

} // namespace CoreV2::Ads
