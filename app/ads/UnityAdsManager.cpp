/*
 * Runs the second network's ads: it loads the interstitial and rewarded videos, shows them, and
 * puts a banner at the bottom of the screen. The SDK reports back through the listener methods,
 * which update the state that the show path reads. One ready flag serves all placements: a
 * successful load raises it, and the end or failure of a show lowers it. Each video placement has
 * its own loading flag and back-off, so failures of one do not lengthen the other's delay.
 */
#include "app/ads/UnityAdsManager.h"

#include "platform/ads/unity/Advertisement.h"
#include "platform/jobs/Scheduler.h"
#include "platform/log/Log.h"

#include <utility>

namespace CoreV2::Ads {

using platform::unityads::Advertisement;
using platform::unityads::UnityAdsShowCompletionState;

UnityAdsManager::UnityAdsManager(platform::Scheduler& scheduler, const std::string& androidAdsID, bool isTestMode)
    : jobs(scheduler)
{
    Advertisement::Initialize(androidAdsID, isTestMode, this);
    // NOTE: the first loads do not wait for the initialisation; loads that fail for want of it are retried.
    jobs.Start(FirstLoadsJob(), this);
}

platform::Job UnityAdsManager::FirstLoadsJob()
{
    co_await platform::Wait::Seconds(1.0);
    Load(InterstitialPlacement);
    Load(RewardedPlacement);
}

// Null for any placement but the two videos. Load then still asks the SDK, only without the
// bookkeeping, while ScheduleReload does nothing.
UnityAdsManager::PlacementLoad* UnityAdsManager::FindLoad(const std::string& placementId)
{
    if (placementId == InterstitialPlacement)
        return &interstitialLoad;
    if (placementId == RewardedPlacement)
        return &rewardedLoad;
    return nullptr;
}

void UnityAdsManager::Load(const std::string& placementId)
{
    PlacementLoad* load = FindLoad(placementId);
    if (load) {
        // A load in flight absorbs further requests for its placement until the SDK reports that
        // it succeeded or failed.
        if (load->loading)
            return;
        // This load takes the place of a waiting reload, which would otherwise ask the SDK once
        // more later on.
        load->retry.Cancel();
        load->loading = true;
    }
    Advertisement::Load(placementId, this);
}

void UnityAdsManager::ScheduleReload(const std::string& placementId)
{
    PlacementLoad* load = FindLoad(placementId);
    // A load in flight schedules its own retry if it fails, so the failure count is not raised
    // here either.
    if (!load || load->loading)
        return;
    platform::Weak<UnityAdsManager> self(this);
    // The id is captured by copy, because the reload runs seconds later, when the caller's string
    // may be gone.
    load->retry.Schedule(jobs, this, [self, placementId] {
        if (auto* adapter = self.Get())
            adapter->Load(placementId);
    });
}

bool UnityAdsManager::IsVideoAdReady(const std::string&) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return Advertisement::IsInitialized() && isAdsReady;
}

void UnityAdsManager::ShowUnityAd(const std::string& type, ShowResultCallback showResutCallback,
                                  std::function<void()> showStartCallback)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    showAdsCallback = std::move(showResutCallback);
    showStartedCallback = std::move(showStartCallback);
    if (isAdsReady) {
        Advertisement::Show(type, this);
        return;
    }
    CompleteShow(UnityAdsShowCompletionState::Completed);
}

void UnityAdsManager::CompleteShow(UnityAdsShowCompletionState state)
{
    // Taken out first: the callback may start the next show, which stores a callback of its own.
    if (auto callback = std::exchange(showAdsCallback, nullptr))
        callback(state);
}

void UnityAdsManager::ShowBanner()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Advertisement::Banner::SetPosition(platform::unityads::BannerPosition::BottomCenter);
    platform::unityads::BannerLoadOptions options;
    platform::Weak<UnityAdsManager> self(this);
    options.loadCallback = [self] {
        if (auto* adapter = self.Get())
            adapter->OnLoadBannerSuccess();
    };
    options.errorCallback = [self](const std::string& message) {
        if (auto* adapter = self.Get())
            adapter->OnLoadBannerFail(message);
    };
    // Loading and showing are two steps: the banner appears only once the load callback has run
    // OnLoadBannerSuccess.
    Advertisement::Banner::Load(BannerPlacement, std::move(options));
}

void UnityAdsManager::HideBanner()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Advertisement::Banner::Hide(false);
}

void UnityAdsManager::OnLoadBannerSuccess()
{
    Advertisement::Banner::Show(BannerPlacement, platform::unityads::BannerOptions{[] {}, [] {}, nullptr});
}

void UnityAdsManager::OnLoadBannerFail(const std::string& message)
{
    platform::Log::Warning("->>>> OnLoadBannerFail reason : " + message);
}

void UnityAdsManager::OnInitializationComplete() {}

void UnityAdsManager::OnInitializationFailed(platform::unityads::UnityAdsInitializationError, const std::string&) {}

void UnityAdsManager::OnUnityAdsAdLoaded(const std::string& placementId)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    isAdsReady = true;
    if (PlacementLoad* load = FindLoad(placementId)) {
        load->loading = false;
        // The back-off starts afresh, so this placement's next failure waits 2 seconds again,
        // however many came before.
        load->retry.Reset();
    }
}

void UnityAdsManager::OnUnityAdsFailedToLoad(const std::string& placementId, platform::unityads::UnityAdsLoadError,
                                             const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Lowered before ScheduleReload, which returns at once while the flag is up; in the other
    // order no retry would be started.
    if (PlacementLoad* load = FindLoad(placementId))
        load->loading = false;
    ScheduleReload(placementId);
}

void UnityAdsManager::OnUnityAdsShowFailure(const std::string& placementId, platform::unityads::UnityAdsShowError,
                                            const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    CompleteShow(UnityAdsShowCompletionState::Completed);
    isAdsReady = false;
    // The ready flag is down until a load succeeds, so one must follow.
    ScheduleReload(placementId);
}

void UnityAdsManager::OnUnityAdsShowStart(const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // The local copy keeps the function alive while it runs, even if it starts another show and so
    // replaces the stored one.
    if (auto callback = showStartedCallback)
        callback();
}

void UnityAdsManager::OnUnityAdsShowClick(const std::string&) {}

void UnityAdsManager::OnUnityAdsShowComplete(const std::string& placementId, UnityAdsShowCompletionState state)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Load(placementId);
    // The state goes to the caller unchanged, and the caller decides what a skipped video means:
    // interstitials count any ending as shown, while the rewarded format pays only for Completed.
    CompleteShow(state);
    isAdsReady = false;
}

} // namespace CoreV2::Ads
