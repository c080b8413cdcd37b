#include "app/ads/RewardedAds.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AdsManager.h"
#include "app/ads/UnityAdsManager.h"
#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/RewardedAd.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

#include <utility>

namespace CoreV2::Ads {

using platform::admob::LoadAdError;
using platform::unityads::UnityAdsShowCompletionState;

RewardedAds::RewardedAds(AdsManager& owner) : manager(owner) {}
RewardedAds::~RewardedAds() = default;

void RewardedAds::ShowRewardedAdsCombined(std::function<void()> onResultCallback, std::function<void()> onFailCallback,
                                          std::function<void()> onSkippedCallback)
{
    if (showing || manager.interstitials.IsRequestPending() || manager.IsAppOpenShowing() ||
        manager.NeedShowConsent()) {
        // NOTE: a second ad cannot be on screen, and the show in progress keeps its callbacks; and no full-screen ad
        // shows before the user has answered the consent question.
        if (onFailCallback)
            onFailCallback();
        return;
    }
    if (onFailCallback)
        OnRewardedFailed.Store(onFailCallback);
    if (IsRewardedAdLoaded()) {
        OnRewardedSkipped.Store(std::move(onSkippedCallback));
        platform::Weak<AdsManager> self(&manager);
        ShowRewarded(
            [self, onResultCallback] {
                if (AdsManager* m = self.Get())
                    m->interstitials.StampAdShown();
                if (onResultCallback)
                    onResultCallback();
            },
            [onFailCallback] {
                if (onFailCallback)
                    onFailCallback();
            });
        return;
    }
    if (!manager.unityAdsManager || !manager.unityAdsManager->IsVideoAdReady(UnityAdsManager::RewardedPlacement)) {
        InvokeRewardedFailed();
        return;
    }
    ShowUnityRewarded(std::move(onResultCallback));
}

void RewardedAds::ShowUnityRewarded(std::function<void()> onResultCallback)
{
    showing = true;
    platform::Weak<AdsManager> self(&manager);
    manager.unityAdsManager->ShowUnityAd(
        UnityAdsManager::RewardedPlacement,
        [self, onResultCallback](UnityAdsShowCompletionState state) {
            AdsManager* m = self.Get();
            if (!m)
                return;
            RewardedAds& ads = m->rewarded;
            ads.showing = false;
            // Watched or not, the video was on screen.
            m->interstitials.StampAdShown();
            if (state == UnityAdsShowCompletionState::Completed) {
                // The show is over: its failure callback must never run later.
                ads.OnRewardedFailed.Clear();
                if (onResultCallback)
                    onResultCallback();
            } else {
                ads.InvokeRewardedFailed();
            }
        },
        nullptr);
}

void RewardedAds::ShowRewarded(std::function<void()> callbackEarned, std::function<void()> onFailCallback)
{
    if (onFailCallback)
        OnRewardedFailed.Store(std::move(onFailCallback));
    OnRewardEarned.Store(std::move(callbackEarned));
    if (!CanShowAd()) {
        InvokeRewardedFailed();
        return;
    }
    showing = true;
    std::weak_ptr<platform::admob::FullScreenAd> ad = WeakAd();
    AdsManager::PostToUi(platform::Weak<AdsManager>(&manager), [ad](AdsManager& m) {
        RewardedAds& ads = m.rewarded;
        if (!ads.Holds(ad) || m.IsAppOpenShowing()) {
            ads.showing = false;
            ads.InvokeRewardedFailed();
            return;
        }
        platform::Weak<AdsManager> held(&m);
        // The reward comes on the SDK's callback thread.
        ads.HeldAs<platform::admob::RewardedAd>().Show([held](platform::admob::Reward) {
            AdsManager::PostToUi(held, [](AdsManager& current) { current.rewarded.HandleUserEarnedReward(); });
        });
    });
}

void RewardedAds::InvokeRewardedFailed() { OnRewardedFailed.Complete(); }

void RewardedAds::CreateAndLoadRewardedAd()
{
    const std::string& unit = manager.Keys().RewardedAdId();
    rewardedAdFailedToLoad = false;
    Load<platform::admob::RewardedAd>(unit, manager.CreateAdRequest());
}

void RewardedAds::OnLoadFailed(const LoadAdError* error)
{
    platform::Log::Error("Rewarded ad failed to load an ad with error : " +
                         (error ? error->ToString() : std::string()));
    RetryLoad(manager.GetEngine().Jobs());
}

void RewardedAds::HandleUserEarnedReward() { rewardEarned = true; }

void RewardedAds::OnAdClosed()
{
    showing = false;
    // The reward is paid out at the close, not when the SDK reports it.
    if (rewardEarned && !OnRewardEarned.IsEmpty())
        OnRewardEarned.Invoke();
    if (rewardEarned)
        OnRewardedSkipped.Clear();
    else
        OnRewardedSkipped.Complete();
    rewardEarned = false;
    // Rewarded or not, the ad was on screen; and the show is over, so its failure callback must never run later.
    manager.interstitials.StampAdShown();
    OnRewardedFailed.Clear();
    manager.interstitials.CompleteHeldCallback();
    AdsManager::PostToUi(platform::Weak<AdsManager>(&manager),
                         [](AdsManager& m) { m.rewarded.CreateAndLoadRewardedAd(); });
}

void RewardedAds::OnAdFailedToPresent(bool wasOnScreen, const std::string&)
{
    rewardedAdFailedToLoad = true;
    if (showing) {
        showing = false;
        if (wasOnScreen)
            manager.interstitials.StampAdShown();
        // A reward already earned is paid; otherwise no ad could be shown, and the caller goes on without one.
        if (rewardEarned && !OnRewardEarned.IsEmpty())
            OnRewardEarned.Invoke();
        else
            InvokeRewardedFailed();
        rewardEarned = false;
        OnRewardedFailed.Clear();
        OnRewardedSkipped.Clear();
    }
    Drop();
    RetryLoad(manager.GetEngine().Jobs());
}

} // namespace CoreV2::Ads
