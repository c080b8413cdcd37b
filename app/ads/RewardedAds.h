#pragma once

// The ads manager's rewarded ads: the first network's rewarded ad when one is loaded and usable, else the second
// network's rewarded video. One show at a time: a show is in progress from the moment its ad is asked for until the
// ad has closed or failed, and a request that comes meanwhile, or while another full-screen ad is on screen, counts
// as no ad shown and runs only its own failure callback. The reward is paid out at the close. An ad that fails to
// present itself is no ad shown: the failure callback runs, and a fresh ad is loaded after the retry delay, as after
// a failed load. UI thread: the manager hands every SDK callback over before it reaches this.

#include "app/ads/CallbackSlot.h"
#include "app/ads/FullScreenListeners.h"
#include "app/ads/LoadRetry.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::admob {
class RewardedAd;
}

namespace CoreV2::Ads {

class AdsManager;

class RewardedAds {
public:
    explicit RewardedAds(AdsManager& manager);
    ~RewardedAds();
    RewardedAds(const RewardedAds&) = delete;
    RewardedAds& operator=(const RewardedAds&) = delete;

    void ShowRewardedAdsCombined(std::function<void()> onResultCallback, std::function<void()> onFailCallback,
                                 std::function<void()> onSkippedCallback);
    void CreateAndLoadRewardedAd();

    // A rewarded show is waiting for its ad to show or end.
    bool IsShowing() const { return showing; }
    bool IsRewardedAdFailedToLoad() const { return rewardedAdFailedToLoad; }
    bool IsFailureCallbackHeld() const { return !OnRewardedFailed.IsEmpty(); }

private:
    void ShowRewarded(std::function<void()> callbackEarned, std::function<void()> onFailCallback);
    void ShowUnityRewarded(std::function<void()> onResultCallback);
    void InvokeRewardedFailed();
    bool IsRewardedAdLoaded() const;
    void DropRewarded();
    void ScheduleReload();
    void HandleUserEarnedReward();
    void HandleOnRewardedAdOpened();
    void HandleOnRewardedAdClosed();
    void HandleRewardedFailedToLoad();

    AdsManager& manager;
    std::shared_ptr<platform::admob::RewardedAd> rewardedAd;
    bool rewardedAdFailedToLoad = false;
    bool rewardEarned = false;
    bool showing = false;
    // The held ad has begun to present itself: if it fails now, it was on screen.
    bool rewardedOpened = false;
    CallbackSlot OnRewardEarned;
    CallbackSlot OnRewardedFailed;
    // The first network's ad on screen was closed before its reward.
    CallbackSlot OnRewardedSkipped;
    LoadRetry retry;
    FullScreenListeners listeners;
    // Counts loads, so that the completion of a load that a newer one replaced is dropped.
    std::uint64_t loads = 0;
};

} // namespace CoreV2::Ads
