#include "app/ads/AdsManager.h"

#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <random>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using platform::AdAction;
using platform::AdBehaviour;
using platform::AdFormat;

// Random fills, failures and latencies in virtual time, one request at a time, each cycle ending with whatever is on
// screen closed. Seeded, so a failure repeats.
TEST(AdsManager, SoakOfRandomCyclesLeavesNoCallbackPending)
{
    constexpr int Cycles = 10000;
    constexpr double Step = 0.25;
    AdsScene scene;
    std::mt19937 random(20261223);
    const AdBehaviour behaviours[] = {AdBehaviour::Fill, AdBehaviour::NoFill, AdBehaviour::Error,
                                      AdBehaviour::FailPresent};
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto& profile = scene.networks->Profile();
    auto frames = [&scene](int count) {
        for (int i = 0; i < count; ++i)
            scene.run.engine.RunFrame(Step);
    };
    int interstitialRequests = 0;
    int admobShown = 0;
    size_t ctdBefore = scene.Logged("CTD: ").size();
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        for (AdFormat format : {AdFormat::AdmobInterstitial, AdFormat::AdmobRewarded, AdFormat::AdmobBanner,
                                AdFormat::UnityVideo}) {
            // AdMob's full-screen formats never reload after a failed load, so their loads always fill here and
            // only their shows fail; what follows a failed load is covered on its own.
            bool fullScreen = format == AdFormat::AdmobInterstitial || format == AdFormat::AdmobRewarded;
            AdBehaviour behaviour = fullScreen ? (pick(2) ? AdBehaviour::Fill : AdBehaviour::FailPresent)
                                               : behaviours[pick(format == AdFormat::AdmobBanner ? 3 : 4)];
            profile[format].behaviour = behaviour;
            profile[format].latency = pick(3) * 0.25;
        }
        frames(pick(40));
        int finished = 0;
        int results = 0;
        int fails = 0;
        int kind = pick(3);
        switch (kind) {
        case 0:
            ++interstitialRequests;
            scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
            break;
        case 1:
            scene.ads->ShowRewardedAdsCombined([&results] { ++results; }, [&fails] { ++fails; });
            break;
        default:
            if (pick(2))
                scene.ads->ShowBannerAd();
            else
                scene.ads->HideBannerAd();
        }
        frames(2);
        if (scene.networks->Overlay().IsShowing()) {
            auto shown = scene.networks->Overlay().ShownFormat();
            admobShown += shown == AdFormat::AdmobInterstitial || shown == AdFormat::AdmobRewarded;
            if (pick(2))
                scene.networks->Act(AdAction::Reward);
            frames(1);
            scene.networks->Act(AdAction::Close);
        }
        frames(2);
        ASSERT_FALSE(scene.networks->Overlay().IsShowing()) << cycle;
        ASSERT_FALSE(scene.ads->IsOnAdsShownPending()) << cycle;
        // Every interstitial request completes: at once, at the close, or when the ad fails to present itself.
        ASSERT_EQ(finished, kind == 0 ? 1 : 0) << cycle;
        ASSERT_LE(results + fails, 1) << cycle;
        ASSERT_LE(scene.networks->Admob().VisibleBannerCount(), 1u) << cycle;
    }
    EXPECT_EQ(scene.Logged("CTD: ").size() - ctdBefore, static_cast<size_t>(interstitialRequests));
    // The first network kept serving throughout.
    EXPECT_GT(admobShown, Cycles / 20);
}

} // namespace
} // namespace CoreV2::Ads
