#include "app/ads/AdsManager.h"

#include "app/ads/AppopenAd.h"
#include "platform/log/Log.h"
#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <unistd.h>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using platform::AdAction;
using platform::AdBehaviour;
using platform::AdFormat;

// Sanitizers hold freed memory back, so resident memory says nothing about leaks under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool MemoryIsMeasurable = false;
#else
constexpr bool MemoryIsMeasurable = true;
#endif

// Resident memory of this process, in kilobytes.
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every format at once, on a flaky network in virtual time: random fill and failure rates and latency ranges, random
// requests (two in one frame at times), banner shows and hides, trips to the background and back, and random taps on
// whatever is on screen. Seeded, so a failure repeats. What must hold throughout: no interstitial comes on screen
// within 15 s of start-up or of the end of any full-screen ad; no unit ever has two loads in flight; every request
// completes once; and the work the manager leaves behind (jobs, deliveries, posted actions) stays bounded.
TEST(AdsManager, SoakOfEveryFormatOnAFlakyNetwork)
{
    constexpr int Cycles = 10000;
    constexpr double Step = 0.25;
    AdsScene scene;
    // The recorded log would grow with every line; memory is measured without it.
    platform::Log::RemoveSink(scene.log);
    std::mt19937 random(20261224);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto& profile = scene.networks->Profile();
    auto& overlay = scene.networks->Overlay();

    int interstitialsAsked = 0;
    int interstitialsFinished = 0;
    int interstitialsOutstanding = 0;
    int rewardedAsked = 0;
    int rewardedAnswered = 0;
    int shown[static_cast<size_t>(AdFormat::UnityBanner) + 1] = {};
    int interstitialsShown = 0;
    double shortestGap = 1e9;
    // When the last full-screen ad left the screen; start-up until then.
    double lastEnd = 0;
    std::optional<AdFormat> onScreen;
    bool onScreenIsInterstitial = false;
    size_t mostJobs = 0;
    size_t mostPosted = 0;

    // Notes what came on or left the screen at `time`, the moment the frame or tap that changed it ran.
    auto observe = [&](double time) {
        std::optional<AdFormat> now = overlay.ShownFormat();
        if (now == onScreen)
            return;
        if (onScreen)
            lastEnd = time;
        onScreen = now;
        onScreenIsInterstitial = false;
        if (!now)
            return;
        ++shown[static_cast<size_t>(*now)];
        // The second network's video is an interstitial when an interstitial request is what waits for it.
        onScreenIsInterstitial =
            *now == AdFormat::AdmobInterstitial || (*now == AdFormat::UnityVideo && interstitialsOutstanding > 0);
        if (onScreenIsInterstitial) {
            ++interstitialsShown;
            shortestGap = std::min(shortestGap, time - lastEnd);
        }
    };
    auto frame = [&] {
        double time = platform::Time::Realtime();
        scene.run.engine.RunFrame(Step);
        observe(time);
        mostJobs = std::max(mostJobs, scene.run.engine.Jobs().RunningCount());
        mostPosted = std::max(mostPosted, scene.networks->Admob().Executor().PendingCount() +
                                              scene.networks->Admob().PendingDeliveries() +
                                              scene.networks->Unity().PendingDeliveries());
    };
    auto act = [&](AdAction action) {
        scene.networks->Act(action);
        observe(platform::Time::Realtime());
    };
    auto askInterstitial = [&] {
        ++interstitialsAsked;
        ++interstitialsOutstanding;
        scene.ads->ShowAdmobInterstitial([&] {
            ++interstitialsFinished;
            --interstitialsOutstanding;
        });
    };
    auto askRewarded = [&] {
        ++rewardedAsked;
        scene.ads->ShowRewardedAdsCombined([&] { ++rewardedAnswered; }, [&] { ++rewardedAnswered; });
    };

    long memoryAfterWarmUp = 0;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        if (cycle % 10 == 0) {
            for (AdFormat format : platform::AllAdFormats) {
                auto& settings = profile[format];
                settings.behaviour =
                    platform::IsFullScreen(format) && chance(0.2) ? AdBehaviour::FailPresent : AdBehaviour::Fill;
                settings.fillRate = std::uniform_real_distribution<double>(0.3, 1)(random);
                settings.failureRate = std::uniform_real_distribution<double>(0, 0.4)(random);
                settings.latency = pick(3) * 0.25;
                settings.latencyMax = settings.latency + pick(4);
            }
        }
        switch (pick(8)) {
        case 0:
        case 1:
            askInterstitial();
            if (chance(0.2))
                askInterstitial();
            break;
        case 2:
            askRewarded();
            if (chance(0.2))
                chance(0.5) ? askRewarded() : askInterstitial();
            break;
        case 3:
            scene.ads->ShowBannerAd();
            if (chance(0.3))
                scene.ads->HideBannerAd();
            break;
        case 4: scene.ads->HideBannerAd(); break;
        case 5:
            scene.networks->Admob().NotifyAppState(platform::admob::AppState::Background);
            frame();
            scene.networks->Admob().NotifyAppState(platform::admob::AppState::Foreground);
            break;
        case 6: scene.ads->ShowAppOpenAd(); break;
        default: break;
        }
        const AdAction actions[] = {AdAction::Close, AdAction::Reward, AdAction::Fail, AdAction::Skip,
                                    AdAction::Complete};
        for (int i = pick(16); i >= 0; --i) {
            frame();
            if (overlay.IsShowing() && chance(0.3))
                act(actions[pick(5)]);
        }
        // Whatever is still on screen is closed before the next cycle.
        while (overlay.IsShowing()) {
            act(AdAction::Close);
            frame();
        }
        frame();
        frame();
        ASSERT_EQ(interstitialsOutstanding, 0) << cycle;
        ASSERT_FALSE(scene.ads->IsOnAdsShownPending()) << cycle;
        ASSERT_FALSE(scene.ads->IsOnRewardedFailedPending()) << cycle;
        ASSERT_LE(rewardedAnswered, rewardedAsked) << cycle;
        ASSERT_LE(scene.networks->Records().MostLoadsInFlight(), 1) << cycle;
        ASSERT_LE(scene.networks->Admob().VisibleBannerCount(), 1u) << cycle;
        ASSERT_GE(shortestGap, 15 - 1e-6) << cycle;
        if (cycle == Cycles / 10)
            memoryAfterWarmUp = ResidentKilobytes();
    }
    long memoryAtEnd = ResidentKilobytes();
    EXPECT_EQ(interstitialsFinished, interstitialsAsked);
    // Pending jobs: at most the retries of each format, the adapter's and the holder's reloads; posted work: a few
    // callbacks per format.
    EXPECT_LE(mostJobs, 12u);
    EXPECT_LE(mostPosted, 24u);
    // The records of what was asked stay at their bound however long the run, the latest of every format and
    // category included, and with them memory.
    const auto& records = scene.networks->Records();
    EXPECT_GT(records.RequestCount(), 10 * platform::AdRecords::RequestHistory);
    EXPECT_EQ(records.Requests().size(), platform::AdRecords::RequestHistory);
    EXPECT_LE(records.MetaData().size(), platform::AdRecords::MetaDataHistory);
    for (AdFormat format : platform::AllAdFormats)
        EXPECT_EQ(records.LatestRequest(format) != nullptr, records.RequestCount(format) > 0) << ToString(format);
    if (MemoryIsMeasurable) {
        EXPECT_LT(memoryAtEnd - memoryAfterWarmUp, 4096);
    }
    // Both networks kept serving throughout.
    EXPECT_GT(interstitialsShown, Cycles / 50);
    EXPECT_GT(shown[static_cast<size_t>(AdFormat::AdmobRewarded)], Cycles / 50);
    EXPECT_GT(shown[static_cast<size_t>(AdFormat::AdmobAppOpen)], Cycles / 50);
    EXPECT_GT(shown[static_cast<size_t>(AdFormat::UnityVideo)], Cycles / 100);
    std::printf(
        "soak: %d cycles, %.0f s of virtual time; interstitials asked %d, shown %d (shortest gap %.2f s); "
        "rewarded asked %d, answered %d; shown: admob interstitial %d, rewarded %d, app-open %d, unity video "
        "%d; loads %zu, %zu kept; most jobs %zu, most posted %zu; resident memory %ld kB after warm-up, %ld kB at the "
        "end\n",
        Cycles, platform::Time::Realtime(), interstitialsAsked, interstitialsShown, shortestGap, rewardedAsked,
        rewardedAnswered, shown[static_cast<size_t>(AdFormat::AdmobInterstitial)],
        shown[static_cast<size_t>(AdFormat::AdmobRewarded)], shown[static_cast<size_t>(AdFormat::AdmobAppOpen)],
        shown[static_cast<size_t>(AdFormat::UnityVideo)], records.RequestCount(), records.Requests().size(), mostJobs,
        mostPosted, memoryAfterWarmUp, memoryAtEnd);
}

} // namespace
} // namespace CoreV2::Ads
