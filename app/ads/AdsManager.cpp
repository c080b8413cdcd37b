#include "app/ads/AdsManager.h"

#include "app/ads/AdmobKeysSO.h"
#include "app/ads/AppopenAd.h"
#include "app/ads/UnityAdsManager.h"
#include "app/core/AppCore.h"
#include "app/core/StoredPreferences.h"
#include "app/ui/screens/LoadingScreen/LoadingScreenController.h"
#include "platform/ads/admob/AdError.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/BannerView.h"
#include "platform/ads/admob/InterstitialAd.h"
#include "platform/ads/admob/MobileAds.h"
#include "platform/ads/admob/MobileAdsEventExecutor.h"
#include "platform/ads/admob/RewardedAd.h"
#include "platform/ads/unity/Advertisement.h"
#include "platform/log/Log.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Needs.h"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace CoreV2::Ads {

using platform::admob::LoadAdError;
using platform::admob::MobileAdsEventExecutor;
using platform::unityads::UnityAdsShowCompletionState;

namespace {

Core::StoredPreferences Preferences(platform::Engine& engine)
{
    auto* store = engine.GetService<platform::PreferencesStore>();
    if (!store)
        throw std::logic_error("AdsManager needs the preferences store.");
    return Core::StoredPreferences(*store);
}

} // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

void AdsManager::Visit(platform::Fields& f)
{
    f.Field("popupDelay", popupDelay);
    f.Field("admobAppKeys", admobAppKeys);
    f.Field("unityAdsId", unityAdsId);
    f.Inject("appCore", appCore);
}

void AdsManager::CheckNeeds(const platform::Needs& need) const
{
    // The loading screen shows for twice the delay and hands over to the main menu at MenuTime.
    constexpr float MinDelay = UI::LoadingScreen::LoadingScreenController::MenuTime / 2;
    constexpr float MaxDelay = 3600;
    need.Require(popupDelay >= MinDelay && popupDelay <= MaxDelay, "popupDelay", "seconds from 0.5 to 3600");
}

void AdsManager::PostToUi(const platform::Weak<AdsManager>& self, std::function<void(AdsManager&)> work)
{
    MobileAdsEventExecutor::ExecuteInUpdate([self, work = std::move(work)] {
        if (AdsManager* manager = self.Get())
            work(*manager);
    });
}

// Configuration and consent ------------------------------------------------------------------------------------

const AdmobKeysSO& AdsManager::Keys() const
{
    if (!admobAppKeys)
        throw std::logic_error("AdsManager has no AdMob identifiers: set admobAppKeys in the scene.");
    return *admobAppKeys;
}

void AdsManager::Start()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Keys();
    unityAdsManager = std::make_unique<UnityAdsManager>(GetEngine().Jobs(), unityAdsId, false);

    Core::StoredPreferences preferences = Preferences(GetEngine());
    isAdmobNpa = preferences.IsAdmobNpa();
    // The second network is initialised (above) before it hears the consent.
    UpdateMetaDataPersonalizeAds(preferences.IsPersonalizeUnityAds());
    adsLastShownTime = platform::Time::Realtime();

    platform::Weak<AdsManager> self(this);
    platform::admob::MobileAds::Initialize([self](const platform::admob::InitializationStatus&) {
        PostToUi(self, [](AdsManager& manager) { manager.HandleInitCompleteAction(); });
    });
}

void AdsManager::HandleInitCompleteAction()
{
    // The status goes unread: each format's own failure path covers an SDK that is not ready.
    if (!Keys().AppOpenAdId().empty())
        appOpenAd = std::make_unique<AppopenAd>(GetEngine().Jobs(), Keys().AppOpenAdId(), OnOpenAdLoadedOnStart);
    CreateAndLoadInterstitial();
    CreateAndLoadRewardedAd();
    isAdmobReady = true;
}

platform::admob::AdRequest AdsManager::CreateAdRequest() const
{
    platform::admob::AdRequest request;
    request.AddExtra("npa", isAdmobNpa);
    return request;
}

void AdsManager::UpdateMetaDataPersonalizeAds(bool isPersonalizeAds)
{
    const char* consent = isPersonalizeAds ? "true" : "false";
    platform::unityads::MetaData gdpr("gdpr");
    gdpr.Set("consent", consent);
    platform::unityads::Advertisement::SetMetaData(gdpr);
    platform::unityads::MetaData privacy("privacy");
    privacy.Set("consent", consent);
    platform::unityads::Advertisement::SetMetaData(privacy);
}

void AdsManager::SetIsPersonalizeAdmobAds(bool personalize)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    isAdmobNpa = personalize ? "0" : "1";
    Preferences(GetEngine()).SetIsPersonalizeAdmobAds(personalize);
}

void AdsManager::SetIsPersonalizeUnityAds(bool personalize)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Preferences(GetEngine()).SetIsPersonalizeUnityAds(personalize);
    UpdateMetaDataPersonalizeAds(personalize);
}

bool AdsManager::NeedShowConsent() const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    return Preferences(GetEngine()).NeedShowConsent();
}

// Interstitials ------------------------------------------------------------------------------------------------

bool AdsManager::CheckTimeDelay()
{
    double elapsed = platform::Time::Realtime() - adsLastShownTime;
    std::ostringstream text;
    text << "CTD: " << elapsed;
    platform::Log::Info(text.str());
    return platform::Time::Realtime() - adsLastShownTime >= PacingInterval;
}

void AdsManager::InvokeAdsShown(bool success)
{
    if (success)
        adsLastShownTime = platform::Time::Realtime();
    OnAdsShown.Complete();
}

bool AdsManager::IsInterstitialLoaded() const { return interstitialAd && interstitialAd->CanShowAd(); }

void AdsManager::ShowAdmobInterstitial(std::function<void()> onFinish)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (onFinish)
        OnAdsShown.Store(std::move(onFinish));
    if (IsInterstitialLoaded()) {
        if (CheckTimeDelay()) {
            std::weak_ptr<platform::admob::InterstitialAd> ad = interstitialAd;
            // The request stays pending until the ad closes, or fails to present itself.
            PostToUi(platform::Weak<AdsManager>(this), [ad](AdsManager& manager) {
                if (manager.interstitialAd && manager.interstitialAd == ad.lock())
                    manager.interstitialAd->Show();
                else
                    manager.InvokeAdsShown(false);
            });
            return;
        }
        // NOTE: too early for an ad; the second network is not tried either.
    } else if (CheckTimeDelay() && unityAdsManager &&
               unityAdsManager->IsVideoAdReady(UnityAdsManager::InterstitialPlacement)) {
        ShowUnityInterstitial();
        return;
    }
    InvokeAdsShown(false);
}

void AdsManager::ShowUnityInterstitial()
{
    platform::Weak<AdsManager> self(this);
    // Skipped or not, a video that ended counts as shown.
    unityAdsManager->ShowUnityAd(
        UnityAdsManager::InterstitialPlacement,
        [self](UnityAdsShowCompletionState) {
            if (AdsManager* manager = self.Get())
                manager->InvokeAdsShown(true);
        },
        nullptr);
}

void AdsManager::CreateAndLoadInterstitial()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    PostToUi(platform::Weak<AdsManager>(this), [](AdsManager& manager) { manager.CreateAndLoadAdInterstitial(); });
}

void AdsManager::DropInterstitial()
{
    if (!interstitialAd)
        return;
    interstitialAd->OnAdFullScreenContentClosed.RemoveListener(interstitialClosedId);
    interstitialAd->OnAdFullScreenContentFailed.RemoveListener(interstitialFailedId);
    interstitialAd->Destroy();
    interstitialAd.reset();
}

void AdsManager::CreateAndLoadAdInterstitial()
{
    const std::string& unit = Keys().InterstitialAdId();
    DropInterstitial();
    std::uint64_t load = ++interstitialLoads;
    platform::Weak<AdsManager> self(this);
    platform::admob::InterstitialAd::Load(
        unit, CreateAdRequest(),
        [self, load](std::shared_ptr<platform::admob::InterstitialAd> ad, std::optional<LoadAdError> error) {
            PostToUi(self, [load, ad = std::move(ad), error = std::move(error)](AdsManager& manager) {
                if (load != manager.interstitialLoads) {
                    if (ad)
                        ad->Destroy();
                    return;
                }
                if (!ad || error) {
                    platform::Log::Error("interstitial ad failed to load an ad with error : " +
                                         (error ? error->ToString() : std::string()));
                    return;
                }
                manager.interstitialAd = ad;
                platform::Weak<AdsManager> held(&manager);
                std::weak_ptr<platform::admob::InterstitialAd> source = ad;
                manager.interstitialClosedId = ad->OnAdFullScreenContentClosed.AddListener([held, source] {
                    PostToUi(held, [source](AdsManager& m) {
                        if (m.interstitialAd && m.interstitialAd == source.lock())
                            m.HandleOnInterstitialAdClosed();
                    });
                });
                manager.interstitialFailedId =
                    ad->OnAdFullScreenContentFailed.AddListener([held, source](const platform::admob::AdError&) {
                        PostToUi(held, [source](AdsManager& m) {
                            if (m.interstitialAd && m.interstitialAd == source.lock())
                                m.HandleOnInterstitialAdFailedToPresent();
                        });
                    });
            });
        });
}

void AdsManager::HandleOnInterstitialAdClosed()
{
    InvokeAdsShown(true);
    CreateAndLoadAdInterstitial();
}

void AdsManager::HandleOnInterstitialAdFailedToPresent()
{
    // Without this the request would wait for a close that never comes.
    InvokeAdsShown(false);
}

void AdsManager::LoadAdmobInterstitial(bool withShow, std::function<void()> onFinish)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!appCore)
        throw std::logic_error("AdsManager has no AppCore: bind it in the installer.");
    if (appCore->IsFirstAdRun()) {
        loadingJob = StartJob(LoadInterstitialsAdmob(withShow, std::move(onFinish)));
        return;
    }
    if (onFinish)
        onFinish();
}

platform::Job AdsManager::LoadInterstitialsAdmob(bool withShow, std::function<void()> onFinish)
{
    if (onFinish)
        OnAdsShown.Store(std::move(onFinish));
    if (!appCore->IsFirstAdRun()) {
        if (IsInterstitialLoaded()) {
            if (withShow && CheckTimeDelay())
                ShowAdmobInterstitial(nullptr);
            else
                InvokeAdsShown(false);
        } else {
            loadingJob = StartJob(LoadInterstititalsUnity(withShow));
        }
        co_return;
    }
    waitTime = 0;
    while (true) {
        if (IsInterstitialLoaded()) {
            appCore->SetIsFirstAdRun(false);
            if (withShow && CheckTimeDelay())
                ShowAdmobInterstitial(nullptr);
            else
                InvokeAdsShown(false);
            co_return;
        }
        waitTime += LoaderStep;
        if (waitTime >= popupDelay) {
            loadingJob.Stop();
            loadingJob = StartJob(LoadInterstititalsUnity(true));
            co_return;
        }
        co_await platform::Wait::Seconds(LoaderStep);
    }
}

platform::Job AdsManager::LoadInterstititalsUnity(bool withShow)
{
    waitTime = 0;
    if (!appCore->IsFirstAdRun()) {
        if (unityAdsManager->IsVideoAdReady(UnityAdsManager::InterstitialPlacement) && withShow && CheckTimeDelay())
            ShowUnityInterstitial();
        else
            InvokeAdsShown(false);
        co_return;
    }
    while (true) {
        if (unityAdsManager->IsVideoAdReady(UnityAdsManager::InterstitialPlacement)) {
            // NOTE: no ad is shown here; the first ready ad only ends the wait.
            InvokeAdsShown(true);
            appCore->SetIsFirstAdRun(false);
            co_return;
        }
        waitTime += LoaderStep;
        if (!(popupDelay > waitTime)) {
            appCore->SetIsFirstAdRun(false);
            InvokeAdsShown(false);
            waitTime = 0;
            co_return;
        }
        co_await platform::Wait::Seconds(LoaderStep);
    }
}

// Rewarded -----------------------------------------------------------------------------------------------------

void AdsManager::ShowRewardedAdsCombined(std::function<void()> onResultCallback, std::function<void()> onFailCallback)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (onFailCallback)
        OnRewardedFailed.Store(onFailCallback);
    platform::Weak<AdsManager> self(this);
    if (IsRewardedAdLoaded()) {
        ShowRewarded(
            [self, onResultCallback] {
                if (AdsManager* manager = self.Get())
                    manager->adsLastShownTime = platform::Time::Realtime();
                if (onResultCallback)
                    onResultCallback();
            },
            [onFailCallback] {
                if (onFailCallback)
                    onFailCallback();
            });
        return;
    }
    if (!unityAdsManager || !unityAdsManager->IsVideoAdReady(UnityAdsManager::RewardedPlacement)) {
        InvokeRewardedFailed();
        return;
    }
    unityAdsManager->ShowUnityAd(
        UnityAdsManager::RewardedPlacement,
        [self, onResultCallback](UnityAdsShowCompletionState state) {
            AdsManager* manager = self.Get();
            if (!manager)
                return;
            if (state == UnityAdsShowCompletionState::Completed) {
                manager->adsLastShownTime = platform::Time::Realtime();
                if (onResultCallback)
                    onResultCallback();
            } else {
                manager->InvokeRewardedFailed();
            }
        },
        nullptr);
}

void AdsManager::ShowRewarded(std::function<void()> callbackEarned, std::function<void()> onFailCallback)
{
    if (onFailCallback)
        OnRewardedFailed.Store(std::move(onFailCallback));
    OnRewardEarned.Store(std::move(callbackEarned));
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        InvokeRewardedFailed();
        return;
    }
    std::weak_ptr<platform::admob::RewardedAd> ad = rewardedAd;
    PostToUi(platform::Weak<AdsManager>(this), [ad](AdsManager& manager) {
        if (!manager.rewardedAd || manager.rewardedAd != ad.lock())
            return;
        platform::Weak<AdsManager> held(&manager);
        // The reward comes on the SDK's callback thread.
        manager.rewardedAd->Show([held](platform::admob::Reward) {
            PostToUi(held, [](AdsManager& m) { m.HandleUserEarnedReward(); });
        });
    });
}

void AdsManager::InvokeRewardedFailed() { OnRewardedFailed.Complete(); }

bool AdsManager::IsRewardedAdLoaded() const
{
    return rewardedAd && rewardedAd->CanShowAd() && !rewardedAdFailedToLoad;
}

void AdsManager::DropRewarded()
{
    if (!rewardedAd)
        return;
    rewardedAd->OnAdFullScreenContentClosed.RemoveListener(rewardedClosedId);
    rewardedAd->OnAdFullScreenContentFailed.RemoveListener(rewardedFailedId);
    rewardedAd->Destroy();
    rewardedAd.reset();
}

void AdsManager::CreateAndLoadRewardedAd()
{
    const std::string& unit = Keys().RewardedAdId();
    DropRewarded();
    rewardedAdFailedToLoad = false;
    std::uint64_t load = ++rewardedLoads;
    platform::Weak<AdsManager> self(this);
    platform::admob::RewardedAd::Load(
        unit, CreateAdRequest(),
        [self, load](std::shared_ptr<platform::admob::RewardedAd> ad, std::optional<LoadAdError> error) {
            PostToUi(self, [load, ad = std::move(ad), error = std::move(error)](AdsManager& manager) {
                if (load != manager.rewardedLoads) {
                    if (ad)
                        ad->Destroy();
                    return;
                }
                if (!ad || error) {
                    platform::Log::Error("Rewarded ad failed to load an ad with error : " +
                                         (error ? error->ToString() : std::string()));
                    return;
                }
                manager.rewardedAd = ad;
                platform::Weak<AdsManager> held(&manager);
                std::weak_ptr<platform::admob::RewardedAd> source = ad;
                manager.rewardedClosedId = ad->OnAdFullScreenContentClosed.AddListener([held, source] {
                    PostToUi(held, [source](AdsManager& m) {
                        if (m.rewardedAd && m.rewardedAd == source.lock())
                            m.HandleOnRewardedAdClosed();
                    });
                });
                manager.rewardedFailedId =
                    ad->OnAdFullScreenContentFailed.AddListener([held, source](const platform::admob::AdError&) {
                        PostToUi(held, [source](AdsManager& m) {
                            if (m.rewardedAd && m.rewardedAd == source.lock())
                                m.HandleRewardedFailedToLoad();
                        });
                    });
            });
        });
}

void AdsManager::HandleUserEarnedReward() { rewardEarned = true; }

void AdsManager::HandleOnRewardedAdClosed()
{
    // The reward is paid out at the close, not when the SDK reports it.
    if (rewardEarned && !OnRewardEarned.IsEmpty())
        OnRewardEarned.Invoke();
    rewardEarned = false;
    OnAdsShown.Complete();
    PostToUi(platform::Weak<AdsManager>(this), [](AdsManager& manager) { manager.CreateAndLoadRewardedAd(); });
}

void AdsManager::HandleRewardedFailedToLoad() { rewardedAdFailedToLoad = true; }

// Banner -------------------------------------------------------------------------------------------------------

void AdsManager::ShowBannerAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    switch (currentBanner) {
    case ShownBanner::AdMob:
        if (bannerView) {
            if (!isAdmobBannerShown)
                bannerView->Show();
            isAdmobBannerShown = true;
            return;
        }
        break;
    case ShownBanner::None:
        break;
    case ShownBanner::UnityAds:
        if (unityAdsManager)
            unityAdsManager->ShowBanner();
        return;
    }
    PostToUi(platform::Weak<AdsManager>(this), [](AdsManager& manager) { manager.RequestAdmobBanner(); });
}

void AdsManager::HideBannerAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    switch (currentBanner) {
    case ShownBanner::AdMob:
        if (bannerView && isAdmobBannerShown) {
            isAdmobBannerShown = false;
            bannerView->Hide();
        }
        return;
    case ShownBanner::None:
        CheckBannerAndUnsubscribe();
        return;
    case ShownBanner::UnityAds:
        if (unityAdsManager)
            unityAdsManager->HideBanner();
        return;
    }
}

void AdsManager::RequestAdmobBanner()
{
    const std::string& unit = Keys().BannerId();
    CheckBannerAndUnsubscribe();
    bannerView = std::make_unique<platform::admob::BannerView>(unit, platform::admob::AdSize::Banner,
                                                               platform::admob::AdPosition::Bottom);
    std::uint64_t view = ++bannerViews;
    platform::Weak<AdsManager> self(this);
    // Each event comes on the SDK's callback thread and counts only while its view is the one held.
    auto forward = [self, view](void (AdsManager::*handler)()) {
        PostToUi(self, [view, handler](AdsManager& m) {
            if (m.bannerView && m.bannerViews == view)
                (m.*handler)();
        });
    };
    bannerLoadedId = bannerView->OnBannerAdLoaded.AddListener([forward] { forward(&AdsManager::HandleOnBannerLoaded); });
    bannerClosedId =
        bannerView->OnAdFullScreenContentClosed.AddListener([forward] { forward(&AdsManager::HandleOnBannerClosed); });
    bannerFailedId = bannerView->OnBannerAdLoadFailed.AddListener(
        [forward](const platform::admob::LoadAdError&) { forward(&AdsManager::HandleOnBannerFailed); });
    bannerView->LoadAd(CreateAdRequest());
}

void AdsManager::CheckBannerAndUnsubscribe()
{
    if (!bannerView)
        return;
    bannerView->OnBannerAdLoaded.RemoveListener(bannerLoadedId);
    bannerView->OnAdFullScreenContentClosed.RemoveListener(bannerClosedId);
    bannerView->OnBannerAdLoadFailed.RemoveListener(bannerFailedId);
    currentBanner = ShownBanner::None;
    bannerView->Destroy();
    bannerView.reset();
}

void AdsManager::HandleOnBannerLoaded()
{
    currentBanner = ShownBanner::AdMob;
    isAdmobBannerShown = true;
}

void AdsManager::HandleOnBannerFailed() { currentBanner = ShownBanner::None; }

void AdsManager::HandleOnBannerClosed() { currentBanner = ShownBanner::None; }

// App-open -----------------------------------------------------------------------------------------------------

void AdsManager::ShowAppOpenAd()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (appOpenAd)
        appOpenAd->ShowAd();
}

} // namespace CoreV2::Ads
