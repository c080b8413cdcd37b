#pragma once

// Keeps one app-open ad of the first network loaded: it loads at creation, reloads one frame after every closed ad,
// retries failed loads and failed shows after 2, 4, 8, 16, 32 and then 64 seconds, and shows the ad when the app comes
// back to the foreground. Every successful load raises the event it was given. While its ad is on screen it neither
// shows it again nor reloads: a second show would fail and its retry would destroy the ad under the user. The SDK may
// call back on a thread of its own; each callback is handed to the UI thread through the SDK's next-frame executor
// before it touches the holder, so the holder is UI-thread only. It unsubscribes nothing: its handlers hold it weakly.

#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/AdTypes.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/base/ThreadChecker.h"
#include "platform/jobs/Job.h"
#include "platform/jobs/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::admob {
class AdError;
class AppOpenAd;
class LoadAdError;
} // namespace platform::admob

namespace CoreV2::Ads {

class AppopenAd : public platform::Object {
public:
    static constexpr const char* TestAppOpenUnitId = "ca-app-pub-3940256099942544/3419835294";
    // Declared for an expiry that nothing sets or tests yet: a loaded ad is shown however old it is.
    static constexpr double TIMEOUT = 4 * 60 * 60;

    // An empty unit means the network's public test unit. `createRequest` builds each load's request, so that it
    // carries the consent of the moment. Starts the first load.
    AppopenAd(platform::Scheduler& jobs, std::string appOpenUnitId, platform::Event<>& onOpenAdLoadedOnStart,
              std::function<platform::admob::AdRequest()> createRequest);
    ~AppopenAd() override;

    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void LogResponseInfo();

    bool HasAd() const { return appOpenAd != nullptr; }
    // From the show until the ad has closed or failed.
    bool IsShowing() const { return showing; }
    // Raised when an ad that was on screen has left it: closed, or failed after it had opened.
    platform::Event<> OnShownAdEnded;
    int RetryAttempt() const { return retryAttempt; }
    // The wait before the next attempt after `attempt` failures: 2 to the power of min(6, attempt) seconds.
    static double RetryDelay(int attempt);

private:
    void OnAppStateChanged(platform::admob::AppState state);
    void RegisterHandlers(const std::shared_ptr<platform::admob::AppOpenAd>& ad);
    void StartLoadAd(double delay);
    platform::Job LoadAdJob(double delay);
    void OnLoaded(std::uint64_t load, std::shared_ptr<platform::admob::AppOpenAd> ad,
                  const platform::admob::LoadAdError* error);
    void OnOpened();
    void OnClosed();
    void OnFailedToPresent(const std::string& message);

    platform::ThreadChecker uiThread;
    platform::Scheduler& jobs;
    platform::Event<>& OnOpenAdLoadedOnStart;
    std::shared_ptr<platform::admob::AppOpenAd> appOpenAd;
    std::string appOpenUnitId;
    std::function<platform::admob::AdRequest()> createRequest;
    int retryAttempt = 0;
    bool showing = false;
    // The ad on screen has begun to present itself.
    bool opened = false;
    platform::JobHandle loadAdJob;
    double expireTime = 0;
    // Counts loads, so that a completion of a load that a newer one replaced is dropped.
    std::uint64_t loadCount = 0;
};

} // namespace CoreV2::Ads
