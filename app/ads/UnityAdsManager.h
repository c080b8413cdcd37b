#pragma once

// The adapter to the second network: it initialises the SDK, keeps the interstitial and rewarded placements
// loading (a second after creation, after every show, and after every failed load or failed show with the retry
// delays 2, 4, 8 ... 64 seconds, reset by a successful load; never two loads of one placement at once), shows a
// placement with a result callback, and shows or hides the network's banner. One ready flag serves both video
// placements. The SDK calls its listener operations on the UI thread; the adapter is UI-thread only and must
// outlive the calls the SDK still owes it (the ads manager keeps it for the whole run).

#include "app/ads/LoadRetry.h"
#include "platform/ads/unity/UnityAdsListeners.h"
#include "platform/base/Object.h"
#include "platform/base/ThreadChecker.h"
#include "platform/jobs/Job.h"

#include <functional>
#include <string>

namespace platform {
class Scheduler;
}

namespace CoreV2::Ads {

class UnityAdsManager : public platform::Object,
                        public platform::unityads::IUnityAdsInitializationListener,
                        public platform::unityads::IUnityAdsLoadListener,
                        public platform::unityads::IUnityAdsShowListener {
public:
    using ShowResultCallback = std::function<void(platform::unityads::UnityAdsShowCompletionState)>;

    static constexpr const char* InterstitialPlacement = "Interstitial_Android";
    static constexpr const char* RewardedPlacement = "Rewarded_Android";
    static constexpr const char* BannerPlacement = "Banner_Android";

    // Initialises the SDK and starts the job of the first loads on `jobs`.
    UnityAdsManager(platform::Scheduler& jobs, const std::string& androidAdsID, bool isTestMode);

    // Some video placement has loaded since the last show.
    bool IsAdsReady() const { return isAdsReady; }
    // The SDK is initialised and IsAdsReady; `type` is not consulted, as both placements share the flag.
    bool IsVideoAdReady(const std::string& type) const;
    // Shows `type` when ready; otherwise reports Completed at once. The callbacks replace any held ones.
    void ShowUnityAd(const std::string& type, ShowResultCallback showResutCallback,
                     std::function<void()> showStartCallback);
    void ShowBanner();
    void HideBanner();

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::unityads::UnityAdsInitializationError error,
                                const std::string& message) override;
    void OnUnityAdsAdLoaded(const std::string& placementId) override;
    void OnUnityAdsFailedToLoad(const std::string& placementId, platform::unityads::UnityAdsLoadError error,
                                const std::string& message) override;
    void OnUnityAdsShowFailure(const std::string& placementId, platform::unityads::UnityAdsShowError error,
                               const std::string& message) override;
    void OnUnityAdsShowStart(const std::string& placementId) override;
    void OnUnityAdsShowClick(const std::string& placementId) override;
    void OnUnityAdsShowComplete(const std::string& placementId,
                                platform::unityads::UnityAdsShowCompletionState state) override;

private:
    // One video placement's loading.
    struct PlacementLoad {
        bool loading = false;
        LoadRetry retry;
    };

    platform::Job FirstLoadsJob();
    // Null for a placement that is not one of the two video placements.
    PlacementLoad* FindLoad(const std::string& placementId);
    // Loads `placementId` unless a load of it is already in flight; a waiting retry is dropped.
    void Load(const std::string& placementId);
    void ScheduleReload(const std::string& placementId);
    void OnLoadBannerSuccess();
    void OnLoadBannerFail(const std::string& message);
    // Runs and clears showAdsCallback.
    void CompleteShow(platform::unityads::UnityAdsShowCompletionState state);

    platform::ThreadChecker uiThread;
    platform::Scheduler& jobs;
    PlacementLoad interstitialLoad;
    PlacementLoad rewardedLoad;
    ShowResultCallback showAdsCallback;
    std::function<void()> showStartedCallback;
    bool isAdsReady = false;
};

} // namespace CoreV2::Ads
