#include "app/ads/UnityAdsManager.h"

#include "platform/ads/unity/Advertisement.h"
#include "platform/jobs/Scheduler.h"
#include "platform/log/Log.h"

#include <utility>

namespace CoreV2::Ads {

using platform::unityads::Advertisement;
using platform::unityads::UnityAdsShowCompletionState;

UnityAdsManager::UnityAdsManager(platform::Scheduler& jobs, const std::string& androidAdsID, bool isTestMode)
{
    Advertisement::Initialize(androidAdsID, isTestMode, this);
    // NOTE: the first loads do not wait for the initialisation; loads that fail for want of it are retried at once.
    jobs.Start(FirstLoadsJob(), this);
}

platform::Job UnityAdsManager::FirstLoadsJob()
{
    co_await platform::Wait::Seconds(1.0);
    Advertisement::Load(InterstitialPlacement, this);
    Advertisement::Load(RewardedPlacement, this);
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

void UnityAdsManager::OnUnityAdsAdLoaded(const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    isAdsReady = true;
}

void UnityAdsManager::OnUnityAdsFailedToLoad(const std::string& placementId, platform::unityads::UnityAdsLoadError,
                                             const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (placementId == InterstitialPlacement)
        Advertisement::Load(InterstitialPlacement, this);
    else if (placementId == RewardedPlacement)
        Advertisement::Load(RewardedPlacement, this);
}

void UnityAdsManager::OnUnityAdsShowFailure(const std::string&, platform::unityads::UnityAdsShowError,
                                            const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    CompleteShow(UnityAdsShowCompletionState::Completed);
    isAdsReady = false;
}

void UnityAdsManager::OnUnityAdsShowStart(const std::string&)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (auto callback = showStartedCallback)
        callback();
}

void UnityAdsManager::OnUnityAdsShowClick(const std::string&) {}

void UnityAdsManager::OnUnityAdsShowComplete(const std::string& placementId, UnityAdsShowCompletionState state)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Advertisement::Load(placementId, this);
    CompleteShow(state);
    isAdsReady = false;
}

} // namespace CoreV2::Ads
