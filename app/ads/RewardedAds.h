#pragma once

// The ads manager's rewarded ads: the first network's rewarded ad when one is loaded and usable, else the second
// network's rewarded video. One show at a time: a show is in progress from the moment its ad is asked for until the
// ad has closed or failed, and a request that comes meanwhile, or while another full-screen ad is on screen, counts
// as no ad shown and runs only its own failure callback. The reward is paid out at the close. An ad that fails to
// present itself is no ad shown: the failure callback runs, and a fresh ad is loaded after the retry delay, as after
// a failed load. The first network's ad is kept in the slot beneath. UI thread: the slot and the manager hand every
// SDK callback over before it reaches this.

#include "app/ads/CallbackSlot.h"
#include "app/ads/FullScreenAdSlot.h"

#include <functional>

namespace CoreV2::Ads {

class AdsManager;

class RewardedAds : public FullScreenAdSlot {
public:
    explicit RewardedAds(AdsManager& manager);
    ~RewardedAds() override;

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
    bool IsRewardedAdLoaded() const { return CanShowAd() && !rewardedAdFailedToLoad; }
    void Reload() override { CreateAndLoadRewardedAd(); }
    void OnAdLoaded() override { ResetRetry(); }
    void OnLoadFailed(const platform::admob::LoadAdError* error) override;
    void HandleUserEarnedReward();
    void OnAdClosed() override;
    void OnAdFailedToPresent(bool wasOnScreen, const std::string& message) override;

    AdsManager& manager;
    bool rewardedAdFailedToLoad = false;
    bool rewardEarned = false;
    bool showing = false;
    CallbackSlot OnRewardEarned;
    CallbackSlot OnRewardedFailed;
    // The first network's ad on screen was closed before its reward.
    CallbackSlot OnRewardedSkipped;
};

} // namespace CoreV2::Ads
