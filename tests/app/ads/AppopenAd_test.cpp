/*
 * Checks the life of the app-open ad as AdsManager drives it: loading at start-up, showing on
 * request or when the app comes to the foreground, reloading after a close and retrying after
 * failures with growing delays. Apart from the table of delays, the tests build an AdsScene,
 * choose how the network behaves, step virtual frames and then read the recorded load requests,
 * the log and the screen. Frames must run between a call and its check, because the network's
 * callbacks arrive in later frames.
 */
#include "app/ads/AppopenAd.h"

#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using apptest::AdsSceneOptions;
using platform::AdAction;
using platform::AdBehaviour;
using platform::AdFormat;
using ::testing::ElementsAre;

// Changes the app-open format alone; the other formats keep filling with the quick profile.
AdsSceneOptions AppOpen(AdBehaviour behaviour)
{
    AdsSceneOptions options;
    options.profile[AdFormat::AdmobAppOpen].behaviour = behaviour;
    return options;
}

// Times keep the order in which the network recorded the requests, so neighbours can be subtracted
// to get the wait between two loads.
std::vector<double> AppOpenRequestTimes(const AdsScene& scene)
{
    std::vector<double> times;
    for (auto& request : scene.networks->Records().Requests()) {
        if (request.format == AdFormat::AdmobAppOpen)
            times.push_back(request.time);
    }
    return times;
}

TEST(AppopenAd, RetryDelayDoublesUpTo64Seconds)
{
    struct Case {
        int attempt;
        double delay;
    };
    // The delay is 2 to the power of the attempt, counted from 1: attempt 5 gives 32 and attempt 6
    // gives 64. Attempt 7 would give 128 without the cap, so it and attempt 20 pin the limit.
    const Case cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {20, 64}};
    for (const Case& c : cases)
        EXPECT_EQ(AppopenAd::RetryDelay(c.attempt), c.delay) << c.attempt;
}

TEST(AppopenAd, FailedLoadsRetryAfter2To64Seconds)
{
    AdsScene scene(AppOpen(AdBehaviour::Error));
    // The waits add up to 190 s of virtual time: about 800 frames at this step, against more than
    // 11,000 at 1/60 s.
    const double step = 0.25;
    while (AppOpenRequestTimes(scene).size() < 8)
        scene.run.engine.RunFrame(step);
    std::vector<double> times = AppOpenRequestTimes(scene);
    const double delays[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i) {
        double wait = times[i + 1] - times[i];
        // The failure reaches the holder a frame after the request; the job then waits whole frames.
        EXPECT_GE(wait, delays[i]) << i;
        EXPECT_LE(wait, delays[i] + 3 * step) << i;
    }
    // The loop stops in the frame of the eighth request, whose failure has not arrived yet, so
    // only seven are logged.
    EXPECT_EQ(scene.Logged("App open ad failed to load an ad with error : ").size(), 7u);
}

TEST(AppopenAd, NewFailureReplacesThePendingLoad)
{
    AdsScene scene(AppOpen(AdBehaviour::FailPresent));
    scene.RunUntil(1);
    ASSERT_TRUE(scene.ads->AppOpen()->HasAd());
    scene.ads->ShowAppOpenAd();
    scene.Frames(3);
    ASSERT_EQ(scene.ads->AppOpen()->RetryAttempt(), 1);
    scene.RunFor(1);
    // The failed ad is still held and is shown again; its failure makes the wait 4 s from now.
    scene.ads->ShowAppOpenAd();
    scene.Frames(3);
    ASSERT_EQ(scene.ads->AppOpen()->RetryAttempt(), 2);
    // This is about 3.5 s after the first failure and 2.5 s after the second: a surviving 2 s job
    // would have loaded by now, while the 4 s one is not due.
    scene.RunFor(2.5);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 1u) << "the first delay still ran";
    scene.RunFor(2);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 2u);
    EXPECT_EQ(scene.Logged("App open ad failed to open full screen content with error : ").size(), 2u);
}

TEST(AppopenAd, OnlyAClosedAdEndsTheRunOfFailures)
{
    AdsScene scene(AppOpen(AdBehaviour::Error));
    auto& behaviour = scene.networks->Profile()[AdFormat::AdmobAppOpen].behaviour;
    scene.RunUntil(1);
    // The start-up load has already failed, which is the first failure. Its retry at about 2 s now
    // fills, but with an ad that will fail to present.
    behaviour = AdBehaviour::FailPresent;
    scene.RunFor(2.5);
    ASSERT_TRUE(scene.ads->AppOpen()->HasAd());
    // The load that filled leaves the count alone: the failed show after it is the second failure and waits 4 s.
    scene.ads->ShowAppOpenAd();
    scene.Frames(3);
    // Set only once the show has failed, since the behaviour counts when an ad is shown. The ad
    // from the 4 s retry can then be presented and closed.
    behaviour = AdBehaviour::Fill;
    scene.RunFor(3.5);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 2u);
    scene.RunFor(1);
    ASSERT_EQ(AppOpenRequestTimes(scene).size(), 3u);
    // After a closed ad a failed show is the first again: 2 s.
    scene.ads->ShowAppOpenAd();
    scene.Frames(2);
    scene.Act(AdAction::Close);
    scene.Frames(3);
    // The four are the start-up load, two retries and the reload that follows the close without a
    // delay.
    ASSERT_EQ(AppOpenRequestTimes(scene).size(), 4u);
    behaviour = AdBehaviour::FailPresent;
    scene.ads->ShowAppOpenAd();
    scene.Frames(3);
    // Had the count gone on from two failures, the wait would be 8 s and no fifth request would
    // come within 2.1 s.
    scene.RunFor(2.1);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 5u);
}

TEST(AppopenAd, ClosedAdIsDestroyedAndReloadedAndEveryLoadRaisesTheEvent)
{
    AdsScene scene;
    int loaded = 0;
    // The listener is in time for the first load because AdsManager starts in the first frame,
    // which has not run yet.
    scene.ads->OnOpenAdLoadedOnStart.AddListener([&loaded] { ++loaded; });
    scene.RunUntil(1);
    ASSERT_EQ(loaded, 1);
    scene.ads->ShowAppOpenAd();
    scene.Frames(2);
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobAppOpen));
    scene.Act(AdAction::Close);
    scene.Frames(3);
    EXPECT_EQ(scene.Logged("App open ad full screen content present.").size(), 1u);
    EXPECT_EQ(scene.Logged("Destroying app open ad.").size(), 1u);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 2u);
    // The reload raises the event again, so listeners must expect more than one call.
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(scene.ads->AppOpen()->RetryAttempt(), 0);
}

TEST(AppopenAd, ForegroundShowsAHeldAdOrWarns)
{
    struct Case {
        AdBehaviour behaviour;
        const char* logged;
        bool shown;
    };
    const Case cases[] = {
        {AdBehaviour::Fill, "Showing app open ad.", true},
        {AdBehaviour::NoFill, "App open ad is not ready yet.", false},
    };
    for (const Case& c : cases) {
        AdsScene scene(AppOpen(c.behaviour));
        scene.RunUntil(1);
        scene.networks->Admob().NotifyAppState(platform::admob::AppState::Background);
        scene.Frames(2);
        scene.networks->Admob().NotifyAppState(platform::admob::AppState::Foreground);
        scene.Frames(3);
        EXPECT_THAT(scene.Logged("App State changed to : "),
                    ElementsAre("App State changed to : Background", "App State changed to : Foreground"));
        EXPECT_EQ(scene.Logged(c.logged).size(), 1u) << c.logged;
        // Compares two truth values, so the same line demands the ad in the filled case and its
        // absence in the other.
        EXPECT_EQ(scene.OnScreen() == std::vector<AdFormat>{AdFormat::AdmobAppOpen}, c.shown) << c.logged;
    }
}

TEST(AppopenAd, ForegroundWhileTheAdIsOnScreenNeitherShowsNorReloads)
{
    AdsScene scene;
    scene.RunUntil(1);
    scene.networks->Admob().NotifyAppState(platform::admob::AppState::Foreground);
    scene.Frames(2);
    ASSERT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobAppOpen));
    scene.networks->Admob().NotifyAppState(platform::admob::AppState::Foreground);
    scene.ads->ShowAppOpenAd();
    // A second show would fail, and its retry 2 s later would destroy the ad under the user's eyes.
    scene.RunFor(3);
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobAppOpen));
    EXPECT_TRUE(scene.Logged("App open ad failed to open full screen content with error : ").empty());
    EXPECT_TRUE(scene.Logged("Destroying app open ad.").empty());
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 1u);
    scene.Act(AdAction::Close);
    scene.Frames(2);
    EXPECT_EQ(scene.ads->AppOpen()->RetryAttempt(), 0);
    // The second load comes from the close; the count was still one after the two ignored
    // requests.
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 2u);
}

TEST(AppopenAd, AnAdShownAgainWhileItsReloadWaitsIsNotDestroyedOnScreen)
{
    AdsScene scene(AppOpen(AdBehaviour::FailPresent));
    scene.RunUntil(1);
    scene.ads->ShowAppOpenAd();
    scene.Frames(3);
    ASSERT_EQ(scene.ads->AppOpen()->RetryAttempt(), 1);
    // The failed ad is still held; this time it presents itself, inside the 2 s the reload waits.
    scene.networks->Profile()[AdFormat::AdmobAppOpen].behaviour = AdBehaviour::Fill;
    scene.ads->ShowAppOpenAd();
    scene.Frames(2);
    ASSERT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobAppOpen));
    // Runs past the end of the 2 s wait while the ad is up; a reload going ahead then would
    // destroy it.
    scene.RunFor(3);
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobAppOpen));
    EXPECT_TRUE(scene.Logged("Destroying app open ad.").empty());
    scene.Act(AdAction::Close);
    scene.Frames(2);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 2u);
}

TEST(AppopenAd, AnAdThatFailedOnScreenIsNotShownAgainButReloaded)
{
    AdsScene scene;
    scene.RunUntil(1);
    scene.ads->ShowAppOpenAd();
    scene.Frames(2);
    // Failing after the ad was presented differs from FailPresent, where the ad stays held and can
    // be shown again.
    scene.Act(AdAction::Fail);
    scene.Frames(2);
    ASSERT_EQ(scene.ads->AppOpen()->RetryAttempt(), 1);
    // Foregrounds before the retry delay has passed neither fail again nor put the reload off.
    for (int i = 0; i < 3; ++i) {
        scene.RunFor(0.5);
        scene.networks->Admob().NotifyAppState(platform::admob::AppState::Foreground);
    }
    scene.Frames(2);
    EXPECT_EQ(scene.Logged("App open ad failed to open full screen content with error : ").size(), 1u);
    EXPECT_EQ(scene.Logged("App open ad is not ready yet.").size(), 3u);
    // Just over 2 s have now passed since the failure. Had the last foreground, at about 1.5 s,
    // restarted the wait, the load would not be due until about 3.5 s.
    scene.RunFor(0.5);
    EXPECT_EQ(AppOpenRequestTimes(scene).size(), 2u);
}

} // namespace
} // namespace CoreV2::Ads
