/*
 * Checks when an interstitial may be shown, who serves it and when its callback runs. Requests go
 * through AdsManager in a headless scene, and most tests first run to 20 s so that the 15 s pause
 * after start-up does not refuse them. A refused request still completes its callback. Where the
 * second network could hide a missing AdMob ad, its video is set not to fill.
 */
#include "app/ads/InterstitialAds.h"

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
using ::testing::IsEmpty;

// Requests the interstitial and reports whether one came on screen; `finished` counts its onFinish calls.
bool RequestInterstitial(AdsScene& scene, int& finished)
{
    // The callback runs at once if the request is refused, but only at the end of the ad if one is
    // shown. The result is true for an ad of either network, so the screen must be empty before
    // the call.
    scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
    scene.Frames(2);
    return !scene.OnScreen().empty();
}

// Each case ends a different full-screen ad and expects the next interstitial to be refused right
// after it and allowed 15 s later.
TEST(InterstitialAds, EveryFullScreenAdThatWasOnScreenPacesTheNext)
{
    struct Case {
        const char* name;
        AdFormat format;
        AdAction end;
    };
    const Case cases[] = {
        {"app-open ad closed", AdFormat::AdmobAppOpen, AdAction::Close},
        {"app-open ad failed on screen", AdFormat::AdmobAppOpen, AdAction::Fail},
        {"interstitial failed on screen", AdFormat::AdmobInterstitial, AdAction::Fail},
        {"rewarded ad closed before its reward", AdFormat::AdmobRewarded, AdAction::Close},
        {"rewarded ad failed on screen", AdFormat::AdmobRewarded, AdAction::Fail},
    };
    for (const Case& c : cases) {
        AdsScene scene;
        scene.RunUntil(20);
        int finished = 0;
        if (c.format == AdFormat::AdmobAppOpen)
            scene.ads->ShowAppOpenAd();
        else if (c.format == AdFormat::AdmobRewarded)
            scene.ads->ShowRewardedAdsCombined(nullptr, nullptr);
        else
            scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
        scene.Frames(2);
        ASSERT_THAT(scene.OnScreen(), ElementsAre(c.format)) << c.name;
        scene.Act(c.end);
        scene.Frames(2);
        ASSERT_THAT(scene.OnScreen(), IsEmpty()) << c.name;
        // Only the interstitial case passed the counting callback, so the other formats must leave
        // the count at zero.
        EXPECT_EQ(finished, c.format == AdFormat::AdmobInterstitial ? 1 : 0) << c.name;
        // A close tapped right after: neither network's interstitial may follow.
        scene.RunFor(0.1);
        // Cleared so that the next count covers the refused request alone: it shows nothing but
        // must still finish once.
        finished = 0;
        EXPECT_FALSE(RequestInterstitial(scene, finished)) << c.name;
        EXPECT_EQ(finished, 1) << c.name;
        // Together with the 0.1 s above, this puts the next request just over 15 s after the ad
        // ended.
        scene.RunFor(15);
        EXPECT_TRUE(RequestInterstitial(scene, finished)) << c.name;
    }
}

TEST(InterstitialAds, FailureBeforeTheAdIsOnScreenDoesNotPace)
{
    AdsSceneOptions options;
    options.profile[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::FailPresent;
    AdsScene scene(options);
    scene.RunUntil(20);
    int finished = 0;
    EXPECT_FALSE(RequestInterstitial(scene, finished));
    scene.Frames(2);
    EXPECT_EQ(finished, 1);
    // The time still dates from start-up. Had the failed show at about 20 s moved it, the request
    // below would be refused for another 15 s.
    EXPECT_LT(scene.ads->AdsLastShownTime(), 1);
    // The AdMob ad is gone, so the second network serves the next request.
    EXPECT_TRUE(RequestInterstitial(scene, finished));
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::UnityVideo));
}

// Only one interstitial request can wait at a time. A later one does not replace the stored
// callback but has its own completed straight away.
TEST(InterstitialAds, ARequestWhileOneIsPendingCompletesAtOnceAndLeavesItAlone)
{
    AdsScene scene;
    scene.RunUntil(20);
    std::vector<std::string> ran;
    scene.ads->ShowAdmobInterstitial([&ran] { ran.push_back("first"); });
    scene.ads->ShowAdmobInterstitial([&ran] { ran.push_back("second"); });
    // No frame has run since the two calls, so the second callback ran inside its own request.
    EXPECT_THAT(ran, ElementsAre("second"));
    scene.Frames(3);
    ASSERT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobInterstitial));
    scene.ads->ShowAdmobInterstitial([&ran] { ran.push_back("third"); });
    // A rewarded ad cannot open over the interstitial either, and the request is answered through
    // its second callback.
    scene.ads->ShowRewardedAdsCombined(nullptr, [&ran] { ran.push_back("rewarded"); });
    scene.Frames(3);
    EXPECT_THAT(ran, ElementsAre("second", "third", "rewarded"));
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobInterstitial));
    scene.Act(AdAction::Close);
    // The first callback comes last because it waits for its own ad to close.
    EXPECT_THAT(ran, ElementsAre("second", "third", "rewarded", "first"));
}

TEST(InterstitialAds, FailedLoadsLoadAgainAfter2To64SecondsUntilOneFills)
{
    AdsSceneOptions options;
    options.profile[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::Error;
    options.profile[AdFormat::UnityVideo].behaviour = AdBehaviour::NoFill;
    AdsScene scene(options);
    // Loads at start-up, then 2 and 4 s after each failure.
    scene.RunUntil(5);
    // The start-up load failed and its retry came at about 2 s. The next is due 4 s after that, at
    // about 6 s, so two requests are recorded by 5 s.
    EXPECT_EQ(scene.Requests(AdFormat::AdmobInterstitial), 2u);
    scene.networks->Profile()[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::Fill;
    scene.RunUntil(20);
    // The load at about 6 s filled, which ends the retries: no more requests come in the remaining
    // 14 s.
    EXPECT_EQ(scene.Requests(AdFormat::AdmobInterstitial), 3u);
    int finished = 0;
    EXPECT_TRUE(RequestInterstitial(scene, finished));
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobInterstitial));
}

TEST(InterstitialAds, AnAdThatFailedToPresentIsReplacedAfterTheRetryDelay)
{
    AdsSceneOptions options;
    options.profile[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::FailPresent;
    options.profile[AdFormat::UnityVideo].behaviour = AdBehaviour::NoFill;
    AdsScene scene(options);
    scene.RunUntil(20);
    int finished = 0;
    EXPECT_FALSE(RequestInterstitial(scene, finished));
    scene.Frames(2);
    // A failed show does not load a new ad at once; the replacement waits for the 2 s delay.
    ASSERT_EQ(scene.Requests(AdFormat::AdmobInterstitial), 1u);
    scene.networks->Profile()[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::Fill;
    scene.RunFor(2.1);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobInterstitial), 2u);
    // Allowed only about 2 s after the failed show, because an ad that never came on screen does
    // not start the 15 s pause.
    EXPECT_TRUE(RequestInterstitial(scene, finished));
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobInterstitial));
}

} // namespace
} // namespace CoreV2::Ads
