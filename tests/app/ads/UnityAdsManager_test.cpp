#include "app/ads/UnityAdsManager.h"

#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using apptest::AdsSceneOptions;
using platform::AdBehaviour;
using platform::AdFormat;
using platform::unityads::UnityAdsLoadError;
using platform::unityads::UnityAdsShowCompletionState;

size_t VideoRequests(const AdsScene& scene, const std::string& placement)
{
    size_t count = 0;
    for (auto& request : scene.networks->Records().Requests()) {
        if (request.format == AdFormat::UnityVideo && request.unit == placement)
            ++count;
    }
    return count;
}

// Video loads that never answer, so that the test plays the SDK's listener calls itself.
AdsSceneOptions SilentVideo()
{
    AdsSceneOptions options;
    options.profile[AdFormat::UnityVideo].latency = 1e6;
    return options;
}

TEST(UnityAdsManager, OneReadyFlagServesBothPlacements)
{
    AdsScene scene(SilentVideo());
    scene.RunUntil(1.5);
    UnityAdsManager& adapter = *scene.ads->UnityAds();
    EXPECT_FALSE(adapter.IsVideoAdReady(UnityAdsManager::RewardedPlacement));
    adapter.OnUnityAdsAdLoaded(UnityAdsManager::InterstitialPlacement);
    EXPECT_TRUE(adapter.IsVideoAdReady(UnityAdsManager::RewardedPlacement));
    EXPECT_TRUE(adapter.IsVideoAdReady(UnityAdsManager::InterstitialPlacement));
}

TEST(UnityAdsManager, FailedLoadsOfVideoPlacementsReloadAtOnce)
{
    struct Case {
        const char* placement;
        size_t newInterstitialLoads;
        size_t newRewardedLoads;
    };
    const Case cases[] = {
        {UnityAdsManager::InterstitialPlacement, 1, 0},
        {UnityAdsManager::RewardedPlacement, 0, 1},
        {UnityAdsManager::BannerPlacement, 0, 0},
        {"Other_Placement", 0, 0},
    };
    for (const Case& c : cases) {
        AdsScene scene(SilentVideo());
        scene.RunUntil(1.5);
        size_t interstitial = VideoRequests(scene, UnityAdsManager::InterstitialPlacement);
        size_t rewarded = VideoRequests(scene, UnityAdsManager::RewardedPlacement);
        ASSERT_EQ(interstitial, 1u);
        scene.ads->UnityAds()->OnUnityAdsFailedToLoad(c.placement, UnityAdsLoadError::NoFill, "no fill");
        // No frame in between: the reload is asked for within the failure report.
        EXPECT_EQ(VideoRequests(scene, UnityAdsManager::InterstitialPlacement) - interstitial, c.newInterstitialLoads)
            << c.placement;
        EXPECT_EQ(VideoRequests(scene, UnityAdsManager::RewardedPlacement) - rewarded, c.newRewardedLoads)
            << c.placement;
    }
}

TEST(UnityAdsManager, ShowOutcomesReachTheResultCallback)
{
    struct Case {
        const char* name;
        bool loadFirst;
        AdBehaviour video;
        std::optional<platform::AdAction> action;
        UnityAdsShowCompletionState state;
        size_t reloads;
    };
    const Case cases[] = {
        {"nothing loaded: completed at once, no show", false, AdBehaviour::Fill, std::nullopt,
         UnityAdsShowCompletionState::Completed, 0},
        {"skipped: same placement reloaded", true, AdBehaviour::Fill, platform::AdAction::Skip,
         UnityAdsShowCompletionState::Skipped, 1},
        {"watched to the end", true, AdBehaviour::Fill, platform::AdAction::Complete,
         UnityAdsShowCompletionState::Completed, 1},
        {"failed show: completed, no reload", true, AdBehaviour::FailPresent, std::nullopt,
         UnityAdsShowCompletionState::Completed, 0},
    };
    for (const Case& c : cases) {
        AdsSceneOptions options;
        options.profile[AdFormat::UnityVideo].behaviour = c.video;
        AdsScene scene(options);
        // The adapter exists from the first frame; the first loads are answered after a second.
        scene.RunUntil(c.loadFirst ? 1.5 : 0.5);
        UnityAdsManager& adapter = *scene.ads->UnityAds();
        size_t before = VideoRequests(scene, UnityAdsManager::InterstitialPlacement);
        std::optional<UnityAdsShowCompletionState> result;
        adapter.ShowUnityAd(
            UnityAdsManager::InterstitialPlacement, [&result](UnityAdsShowCompletionState s) { result = s; }, nullptr);
        if (!c.loadFirst) {
            ASSERT_TRUE(result.has_value()) << c.name;
            EXPECT_FALSE(scene.networks->Overlay().IsShowing()) << c.name;
        }
        scene.Frames(2);
        if (c.action)
            scene.Act(*c.action);
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.state) << c.name;
        EXPECT_FALSE(adapter.IsAdsReady()) << c.name;
        EXPECT_EQ(VideoRequests(scene, UnityAdsManager::InterstitialPlacement) - before, c.reloads) << c.name;
    }
}

} // namespace
} // namespace CoreV2::Ads
