#pragma once

// Keeps one app-open ad of the first network loaded: it loads at creation, reloads one frame after every closed ad,
// retries failed loads and failed shows after 2, 4, 8, 16, 32 and then 64 seconds (only a closed ad resets that
// count, a successful load does not), and shows the ad when the app comes back to the foreground. Every successful
// load raises the event it was given. While its ad is on screen it neither shows it again nor reloads: a second show
// would fail and its retry would destroy the ad under the user. The slot beneath hands each SDK callback to the UI
// thread before it reaches the holder, and so does the holder with the app-state changes, so the holder is UI-thread
// only. It unsubscribes nothing from the app-state notifier: its handler holds it weakly.

#include "app/ads/FullScreenAdSlot.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/AdTypes.h"
#include "platform/base/Event.h"
#include "platform/base/ThreadChecker.h"

#include <functional>
#include <string>

namespace platform {
class Scheduler;
}

namespace CoreV2::Ads {

class AppopenAd : public FullScreenAdSlot {
public:
    static constexpr const char* TestAppOpenUnitId = "ca-app-pub-3940256099942544/3419835294";
    // Declared for an expiry that nothing sets or tests yet: a loaded ad is shown however old it is.
    static constexpr double TIMEOUT = 4 * 60 * 60;

    // An empty unit means the network's public test unit. `createRequest` builds each load's request, so that it
    // carries the consent of the moment. Starts the first load.
    AppopenAd(platform::Scheduler& jobs, std::string appOpenUnitId, platform::Event<>& onOpenAdLoadedOnStart,
              std::function<platform::admob::AdRequest()> createRequest);

    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void LogResponseInfo();

    // From the show until the ad has closed or failed.
    bool IsShowing() const { return showing; }
    // Raised when an ad that was on screen has left it: closed, or failed after it had opened.
    platform::Event<> OnShownAdEnded;

private:
    void OnAppStateChanged(platform::admob::AppState state);
    void Reload() override { LoadAd(); }
    void OnAdLoaded() override;
    void OnLoadFailed(const platform::admob::LoadAdError* error) override;
    void OnAdClosed() override;
    void OnAdFailedToPresent(bool wasOnScreen, const std::string& message) override;

    platform::ThreadChecker uiThread;
    platform::Scheduler& jobs;
    platform::Event<>& OnOpenAdLoadedOnStart;
    std::string appOpenUnitId;
    std::function<platform::admob::AdRequest()> createRequest;
    bool showing = false;
    double expireTime = 0;
};

} // namespace CoreV2::Ads
