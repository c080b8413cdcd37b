#include "app/ads/AppopenAd.h"

#include "app/ads/LoadRetry.h"
#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/AppOpenAd.h"
#include "platform/ads/admob/AppStateEventNotifier.h"
#include "platform/ads/admob/MobileAdsEventExecutor.h"
#include "platform/log/Log.h"

#include <optional>
#include <utility>

namespace CoreV2::Ads {

using platform::admob::MobileAdsEventExecutor;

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
        MobileAdsEventExecutor::ExecuteInUpdate([self, state] {
            if (auto* holder = self.Get())
                holder->OnAppStateChanged(state);
        });
    });
    LoadAd();
}

AppopenAd::~AppopenAd() { loadAdJob.Stop(); }

double AppopenAd::RetryDelay(int attempt) { return LoadRetry::Delay(attempt); }

void AppopenAd::LoadAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (appOpenAd)
        DestroyAd();
    platform::Log::Info("Loading app open ad.");
    std::uint64_t load = ++loadCount;
    platform::Weak<AppopenAd> self(this);
    // The consent applies to app-open requests as to every other request of the network.
    platform::admob::AppOpenAd::Load(
        appOpenUnitId, createRequest ? createRequest() : platform::admob::AdRequest{},
        [self, load](std::shared_ptr<platform::admob::AppOpenAd> ad,
                     std::optional<platform::admob::LoadAdError> error) {
            MobileAdsEventExecutor::ExecuteInUpdate([self, load, ad = std::move(ad), error = std::move(error)] {
                if (auto* holder = self.Get())
                    holder->OnLoaded(load, ad, error ? &*error : nullptr);
                else if (ad)
                    ad->Destroy();
            });
        });
}

void AppopenAd::OnLoaded(std::uint64_t load, std::shared_ptr<platform::admob::AppOpenAd> ad,
                         const platform::admob::LoadAdError* error)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (load != loadCount) {
        if (ad)
            ad->Destroy();
        return;
    }
    if (error) {
        platform::Log::Warning("App open ad failed to load an ad with error : " + error->GetMessage());
        ++retryAttempt;
        StartLoadAd(RetryDelay(retryAttempt));
        return;
    }
    if (!ad) {
        platform::Log::Warning("Unexpected error: App open ad load event fired with  null ad and null error.");
        return;
    }
    platform::Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().GetResponseId());
    appOpenAd = std::move(ad);
    RegisterHandlers(appOpenAd);
    OnOpenAdLoadedOnStart.Invoke();
}

void AppopenAd::DestroyAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!appOpenAd)
        return;
    platform::Log::Info("Destroying app open ad.");
    showing = false;
    opened = false;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void AppopenAd::ShowAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (showing) {
        platform::Log::Info("App open ad is already on screen.");
        return;
    }
    // An ad that has been on screen cannot be shown again: it waits for its reload.
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        platform::Log::Warning("App open ad is not ready yet.");
        return;
    }
    showing = true;
    // A reload still waiting from an earlier failure would destroy the ad on screen; its end schedules the next.
    loadAdJob.Stop();
    platform::Log::Info("Showing app open ad.");
    appOpenAd->Show();
}

void AppopenAd::LogResponseInfo()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (appOpenAd)
        platform::Log::Info(appOpenAd->GetResponseInfo().ToString());
}

void AppopenAd::RegisterHandlers(const std::shared_ptr<platform::admob::AppOpenAd>& ad)
{
    platform::Weak<AppopenAd> self(this);
    std::weak_ptr<platform::admob::AppOpenAd> source = ad;
    // The events come on the SDK's callback thread; an event of an ad the holder no longer holds is dropped.
    ad->OnAdFullScreenContentOpened.AddListener([self, source] {
        MobileAdsEventExecutor::ExecuteInUpdate([self, source] {
            auto* holder = self.Get();
            if (holder && holder->appOpenAd && holder->appOpenAd == source.lock())
                holder->OnOpened();
        });
    });
    ad->OnAdFullScreenContentClosed.AddListener([self, source] {
        MobileAdsEventExecutor::ExecuteInUpdate([self, source] {
            auto* holder = self.Get();
            if (holder && holder->appOpenAd && holder->appOpenAd == source.lock())
                holder->OnClosed();
        });
    });
    ad->OnAdFullScreenContentFailed.AddListener([self, source](const platform::admob::AdError& error) {
        MobileAdsEventExecutor::ExecuteInUpdate([self, source, message = error.GetMessage()] {
            auto* holder = self.Get();
            if (holder && holder->appOpenAd && holder->appOpenAd == source.lock())
                holder->OnFailedToPresent(message);
        });
    });
}

void AppopenAd::OnOpened() { opened = true; }

void AppopenAd::OnClosed()
{
    showing = false;
    opened = false;
    OnShownAdEnded.Invoke();
    platform::Log::Info("App open ad full screen content present.");
    LogResponseInfo();
    retryAttempt = 0;
    StartLoadAd(0);
}

void AppopenAd::OnFailedToPresent(const std::string& message)
{
    bool wasOnScreen = opened;
    showing = false;
    opened = false;
    if (wasOnScreen)
        OnShownAdEnded.Invoke();
    platform::Log::Warning("App open ad failed to open full screen content with error : " + message);
    ++retryAttempt;
    StartLoadAd(RetryDelay(retryAttempt));
}

void AppopenAd::StartLoadAd(double delay)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    loadAdJob.Stop();
    loadAdJob = jobs.Start(LoadAdJob(delay), this);
}

platform::Job AppopenAd::LoadAdJob(double delay)
{
    co_await platform::Wait::Seconds(delay);
    LoadAd();
}

void AppopenAd::OnAppStateChanged(platform::admob::AppState state)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    platform::Log::Info("App State changed to : " + std::string(platform::admob::ToString(state)));
    if (state == platform::admob::AppState::Foreground)
        ShowAd();
}

} // namespace CoreV2::Ads
