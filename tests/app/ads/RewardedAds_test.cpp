/*
 * Plays combined rewarded shows against simulated ad networks and checks which callback runs, how
 * often and in what order. Each test sets how the networks behave, runs an AdsScene to 2 s so that
 * the first loads have been answered, asks for a show and then steps frames before it reads the
 * screen. Changing the profile of a running scene decides how its later loads are answered, so
 * those lines have to stand before the step that leads to the load.
 */
#include "app/ads/RewardedAds.h"

#include "app/ads/AdsManager.h"
#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using apptest::AdsSceneOptions;
using platform::AdAction;
using platform::AdBehaviour;
using platform::AdFormat;
using ::testing::ElementsAre;

TEST(RewardedAds, AdmobServesAgainAfterAFailedLoadOrAFailureToPresent)
{
    for (AdBehaviour failure : {AdBehaviour::Error, AdBehaviour::FailPresent}) {
        AdsSceneOptions options;
        options.profile[AdFormat::AdmobRewarded].behaviour = failure;
        // With Unity unfilled, AdMob's failure leaves no other network to serve, so the show
        // itself has to fail.
        options.profile[AdFormat::UnityVideo].behaviour = AdBehaviour::NoFill;
        AdsScene scene(options);
        scene.RunUntil(2);
        int fails = 0;
        scene.ads->ShowRewardedAdsCombined(nullptr, [&fails] { ++fails; });
        scene.Frames(3);
        EXPECT_EQ(fails, 1) << ToString(failure);
        scene.networks->Profile()[AdFormat::AdmobRewarded].behaviour = AdBehaviour::Fill;
        // Long enough for AdMob to be asked again and to answer with the new behaviour.
        scene.RunFor(4.5);
        scene.ads->ShowRewardedAdsCombined(nullptr, [&fails] { ++fails; });
        scene.Frames(2);
        EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobRewarded)) << ToString(failure);
        EXPECT_EQ(fails, 1) << ToString(failure);
    }
}

TEST(RewardedAds, ARequestWhileOneIsShowingFailsAtOnceAndLeavesItAlone)
{
    AdsScene scene;
    scene.RunUntil(2);
    std::vector<std::string> ran;
    scene.ads->ShowRewardedAdsCombined([&ran] { ran.push_back("first result"); },
                                       [&ran] { ran.push_back("first fail"); });
    // Asked for before any frame has run since the first request, so that one is still under way.
    scene.ads->ShowRewardedAdsCombined([&ran] { ran.push_back("second result"); },
                                       [&ran] { ran.push_back("second fail"); });
    scene.Frames(3);
    ASSERT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobRewarded));
    scene.Act(AdAction::Reward);
    scene.Act(AdAction::Close);
    scene.Frames(2);
    // The whole list is compared: the refused request fails before the first one gets its result,
    // and neither of the other two callbacks runs.
    EXPECT_THAT(ran, ElementsAre("second fail", "first result"));
    EXPECT_FALSE(scene.ads->IsOnRewardedFailedPending());
}

TEST(RewardedAds, AFinishedShowNeverRunsItsFailureCallbackLater)
{
    for (AdBehaviour admob : {AdBehaviour::Fill, AdBehaviour::NoFill}) {
        AdsSceneOptions options;
        options.profile[AdFormat::AdmobRewarded].behaviour = admob;
        // One network serves the show.
        options.profile[AdFormat::UnityVideo].behaviour =
            admob == AdBehaviour::Fill ? AdBehaviour::NoFill : AdBehaviour::Fill;
        AdsScene scene(options);
        scene.RunUntil(2);
        int results = 0;
        int fails = 0;
        scene.ads->ShowRewardedAdsCombined([&results] { ++results; }, [&fails] { ++fails; });
        scene.Frames(2);
        // The reloads after this show find nothing.
        scene.networks->Profile()[AdFormat::AdmobRewarded].behaviour = AdBehaviour::NoFill;
        scene.networks->Profile()[AdFormat::UnityVideo].behaviour = AdBehaviour::NoFill;
        scene.Act(AdAction::Complete);
        scene.RunFor(1);
        ASSERT_EQ(results, 1) << ToString(admob);
        // A show without a failure callback of its own must not reach the earlier one.
        scene.ads->ShowRewardedAdsCombined(nullptr, nullptr);
        scene.Frames(2);
        // An empty screen shows that the second request found no ad, which is what gives the
        // untouched counter below its meaning.
        EXPECT_TRUE(scene.OnScreen().empty()) << ToString(admob);
        EXPECT_EQ(fails, 0) << ToString(admob);
    }
}

} // namespace
} // namespace CoreV2::Ads
