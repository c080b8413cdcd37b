/*
 * Drives the Unity Ads adapter through a simulated network and reads the outcome mostly from the
 * network's record of requests. The tests pin down one ready flag shared by the interstitial and
 * rewarded placements, a retry delay that doubles from 2 s to 64 s and is reset by a successful
 * load, and the state handed to a show's result callback. The scene creates the adapter, so a test
 * runs some frames before it takes scene.ads->UnityAds(). The first loads are asked for at about 1
 * s of scene time, and the run lengths count from there.
 */
#include "app/ads/UnityAdsManager.h"

#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using apptest::AdsSceneOptions;
using platform::AdBehaviour;
using platform::AdFormat;
using platform::unityads::UnityAdsLoadError;
using platform::unityads::UnityAdsShowCompletionState;

// Counts one placement's loads; both placements share the UnityVideo format, so counting by format
// alone would mix them.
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
    // In seconds, far beyond the length of any run here.
    options.profile[AdFormat::UnityVideo].latency = 1e6;
    return options;
}

TEST(UnityAdsManager, OneReadyFlagServesBothPlacements)
{
    AdsScene scene(SilentVideo());
    scene.RunUntil(1.5);
    UnityAdsManager& adapter = *scene.ads->UnityAds();
    EXPECT_FALSE(adapter.IsVideoAdReady(UnityAdsManager::RewardedPlacement));
    // Only the interstitial is reported as loaded, yet both placements must read as ready
    // afterwards.
    adapter.OnUnityAdsAdLoaded(UnityAdsManager::InterstitialPlacement);
    EXPECT_TRUE(adapter.IsVideoAdReady(UnityAdsManager::RewardedPlacement));
    EXPECT_TRUE(adapter.IsVideoAdReady(UnityAdsManager::InterstitialPlacement));
}

std::vector<double> VideoRequestTimes(const AdsScene& scene, const std::string& placement)
{
    std::vector<double> times;
    for (auto& request : scene.networks->Records().Requests()) {
        if (request.format == AdFormat::UnityVideo && request.unit == placement)
            times.push_back(request.time);
    }
    return times;
}

// Video loads that fail as soon as they are asked for.
AdsSceneOptions FailingVideo()
{
    AdsSceneOptions options;
    options.profile[AdFormat::UnityVideo].behaviour = AdBehaviour::Error;
    // With no latency the gap between two requests is the retry delay alone, apart from frame
    // rounding.
    options.profile[AdFormat::UnityVideo].latency = 0;
    return options;
}

TEST(UnityAdsManager, FailedLoadsOfVideoPlacementsRetryAfter2To64Seconds)
{
    AdsScene scene(FailingVideo());
    // Loads that fail at once used to be asked for again in every frame.
    scene.RunUntil(3);
    // The first request goes out at about 1 s and its retry is due 2 s later, so one request per
    // placement is right here.
    EXPECT_EQ(VideoRequests(scene, UnityAdsManager::InterstitialPlacement), 1u);
    EXPECT_EQ(VideoRequests(scene, UnityAdsManager::RewardedPlacement), 1u);
    const double step = 0.25;
    // Eight requests give the seven gaps compared below. The delays add up to 190 s of scene time,
    // run in quarter-second frames.
    while (VideoRequestTimes(scene, UnityAdsManager::RewardedPlacement).size() < 8)
        scene.run.engine.RunFrame(step);
    const double delays[] = {2, 4, 8, 16, 32, 64, 64};
    for (const char* placement : {UnityAdsManager::InterstitialPlacement, UnityAdsManager::RewardedPlacement}) {
        std::vector<double> times = VideoRequestTimes(scene, placement);
        ASSERT_GE(times.size(), 8u) << placement;
        for (size_t i = 0; i < 7; ++i) {
            EXPECT_GE(times[i + 1] - times[i], delays[i] - 1e-6) << placement << " " << i;
            // A retry can go out only in a frame, so up to two frames of lateness are allowed: a 2
            // s delay may measure up to 2.5 s.
            EXPECT_LE(times[i + 1] - times[i], delays[i] + 2 * step) << placement << " " << i;
        }
    }
}

TEST(UnityAdsManager, ASuccessfulLoadResetsTheRetryDelay)
{
    AdsScene scene(FailingVideo());
    // Fails at 1 s and 3 s; the load at 7 s fills.
    scene.RunUntil(5);
    scene.networks->Profile()[AdFormat::UnityVideo].behaviour = AdBehaviour::Fill;
    scene.RunUntil(7.5);
    UnityAdsManager& adapter = *scene.ads->UnityAds();
    // Without a loaded ad the show below would complete at once and the reload under test would
    // never be asked for.
    ASSERT_TRUE(adapter.IsAdsReady());
    // Set before the show ends, because the reload is asked for as soon as the ad is completed.
    scene.networks->Profile()[AdFormat::UnityVideo].behaviour = AdBehaviour::Error;
    adapter.ShowUnityAd(UnityAdsManager::InterstitialPlacement, nullptr, nullptr);
    scene.Frames(2);
    scene.Act(platform::AdAction::Complete);
    // The reload after the show fails; the next attempt waits 2 s again, not 8.
    std::vector<double> times = VideoRequestTimes(scene, UnityAdsManager::InterstitialPlacement);
    // Just past 2 s and well short of 4 or 8, so exactly one more request proves that the delay
    // started over.
    scene.RunFor(2.1);
    std::vector<double> later = VideoRequestTimes(scene, UnityAdsManager::InterstitialPlacement);
    ASSERT_EQ(later.size(), times.size() + 1);
    EXPECT_NEAR(later.back() - times.back(), 2, 0.05);
}

TEST(UnityAdsManager, FailuresOfOtherPlacementsLoadNothing)
{
    for (const char* placement : {UnityAdsManager::BannerPlacement, "Other_Placement"}) {
        AdsScene scene(SilentVideo());
        scene.RunUntil(1.5);
        size_t before = scene.Requests(AdFormat::UnityVideo);
        scene.ads->UnityAds()->OnUnityAdsFailedToLoad(placement, UnityAdsLoadError::NoFill, "no fill");
        // Longer than the largest retry delay of 64 s, so a wrongly scheduled retry would have
        // shown up by now.
        scene.RunFor(70);
        EXPECT_EQ(scene.Requests(AdFormat::UnityVideo), before) << placement;
    }
}

TEST(UnityAdsManager, ShowOutcomesReachTheResultCallback)
{
    struct Case {
        const char* name;
        bool loadFirst;
        AdBehaviour video;
        // What the viewer does with the ad; empty where no ad reaches the screen.
        std::optional<platform::AdAction> action;
        UnityAdsShowCompletionState state;
        // Loads of the placement asked for by the time the result is in, counted from just before
        // the show.
        size_t reloads;
        // Loads of the placement by the end of the 2 s retry delay.
        size_t laterReloads;
    };
    const Case cases[] = {
        // Its later load is the adapter's first, at 1 s.
        {"nothing loaded: completed at once, no show", false, AdBehaviour::Fill, std::nullopt,
         UnityAdsShowCompletionState::Completed, 0, 1},
        {"skipped: same placement reloaded", true, AdBehaviour::Fill, platform::AdAction::Skip,
         UnityAdsShowCompletionState::Skipped, 1, 1},
        {"watched to the end", true, AdBehaviour::Fill, platform::AdAction::Complete,
         UnityAdsShowCompletionState::Completed, 1, 1},
        // The network would otherwise stay unavailable: nothing else raises the ready flag again.
        {"failed show: completed, reloaded after the retry delay", true, AdBehaviour::FailPresent, std::nullopt,
         UnityAdsShowCompletionState::Completed, 0, 1},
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
        // With nothing loaded the callback has to run inside ShowUnityAd itself, so this is
        // checked before any frame is run.
        if (!c.loadFirst) {
            ASSERT_TRUE(result.has_value()) << c.name;
            EXPECT_FALSE(scene.networks->Overlay().IsShowing()) << c.name;
        }
        scene.Frames(2);
        if (c.action)
            scene.Act(*c.action);
        ASSERT_TRUE(result.has_value()) << c.name;
        EXPECT_EQ(*result, c.state) << c.name;
        // The flag is down in every case: nothing was loaded yet, or the show used up the ad and
        // no reload has been answered.
        EXPECT_FALSE(adapter.IsAdsReady()) << c.name;
        EXPECT_EQ(VideoRequests(scene, UnityAdsManager::InterstitialPlacement) - before, c.reloads) << c.name;
        scene.RunFor(2.1);
        // Counted from the same starting point as before, not added to it: a skipped show stays at
        // 1 because its immediate reload fills, while a failed show goes from 0 to 1.
        EXPECT_EQ(VideoRequests(scene, UnityAdsManager::InterstitialPlacement) - before, c.laterReloads) << c.name;
    }
}

} // namespace
} // namespace CoreV2::Ads
