#include "app/ads/AdsManager.h"

#include "app/ads/UnityAdsManager.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>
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
using ShownBanner = AdsManager::ShownBanner;

enum class Outcome { NoAd, Admob, Unity };

AdsSceneOptions Behaviours(std::vector<std::pair<AdFormat, AdBehaviour>> behaviours)
{
    AdsSceneOptions options;
    for (auto& [format, behaviour] : behaviours)
        options.profile[format].behaviour = behaviour;
    return options;
}

double LastCtd(const AdsScene& scene)
{
    auto lines = scene.Logged("CTD: ");
    return lines.empty() ? -1 : std::stod(lines.back().substr(5));
}

// Pacing ---------------------------------------------------------------------------------------------------------

TEST(AdsManager, PacingDecidesWhetherAndWhereAnInterstitialShows)
{
    struct Case {
        const char* name;
        AdBehaviour admob;
        AdBehaviour unity;
        // Seconds after the last ad (an AdMob interstitial shown at 16 s and closed); or, when negative, the request
        // comes at `at` seconds after start-up.
        double sinceLastAd;
        double at;
        Outcome outcome;
    };
    const Case cases[] = {
        {"10 s after start-up, AdMob loaded", AdBehaviour::Fill, AdBehaviour::Fill, -1, 10, Outcome::NoAd},
        {"20 s after start-up, AdMob loaded", AdBehaviour::Fill, AdBehaviour::Fill, -1, 20, Outcome::Admob},
        {"10 s after the last ad", AdBehaviour::Fill, AdBehaviour::Fill, 10, 0, Outcome::NoAd},
        {"12 s after the last ad, Unity Ads ready too", AdBehaviour::Fill, AdBehaviour::Fill, 12, 0, Outcome::NoAd},
        {"16 s after the last ad", AdBehaviour::Fill, AdBehaviour::Fill, 16, 0, Outcome::Admob},
        {"no AdMob ad, Unity Ads ready", AdBehaviour::NoFill, AdBehaviour::Fill, -1, 20, Outcome::Unity},
        {"no AdMob ad, Unity Ads not ready", AdBehaviour::NoFill, AdBehaviour::NoFill, -1, 20, Outcome::NoAd},
        {"no AdMob ad, Unity Ads ready, 10 s", AdBehaviour::NoFill, AdBehaviour::Fill, -1, 10, Outcome::NoAd},
    };
    for (const Case& c : cases) {
        AdsScene scene(Behaviours({{AdFormat::AdmobInterstitial, c.admob}, {AdFormat::UnityVideo, c.unity}}));
        int finished = 0;
        double expectedElapsed = c.at;
        if (c.sinceLastAd >= 0) {
            scene.RunUntil(16);
            scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
            scene.Frames(2);
            ASSERT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobInterstitial)) << c.name;
            scene.Act(AdAction::Close);
            ASSERT_EQ(finished, 1) << c.name;
            finished = 0;
            scene.RunFor(c.sinceLastAd);
            expectedElapsed = c.sinceLastAd;
        } else {
            scene.RunUntil(c.at);
        }
        size_t ctdBefore = scene.Logged("CTD: ").size();
        scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
        EXPECT_EQ(scene.Logged("CTD: ").size(), ctdBefore + 1) << c.name;
        EXPECT_NEAR(LastCtd(scene), expectedElapsed, 0.05) << c.name;
        if (c.outcome == Outcome::NoAd) {
            EXPECT_EQ(finished, 1) << c.name;
            scene.Frames(2);
            EXPECT_THAT(scene.OnScreen(), IsEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(finished, 0) << c.name;
        scene.Frames(2);
        EXPECT_THAT(scene.OnScreen(),
                    ElementsAre(c.outcome == Outcome::Admob ? AdFormat::AdmobInterstitial : AdFormat::UnityVideo))
            << c.name;
        EXPECT_EQ(finished, 0) << c.name;
        // Skipped or not, the ad counts as shown: onFinish runs and the next 15 s show nothing.
        scene.Act(AdAction::Close);
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_NEAR(scene.ads->AdsLastShownTime(), platform::Time::Realtime(), 0.05) << c.name;
    }
}

TEST(AdsManager, EmptyCallbackLeavesThePendingOneToComplete)
{
    AdsScene scene;
    scene.RunUntil(20);
    std::vector<std::string> ran;
    scene.ads->ShowAdmobInterstitial([&ran] { ran.push_back("first"); });
    scene.ads->ShowAdmobInterstitial(nullptr);
    scene.Frames(2);
    scene.Act(AdAction::Close);
    EXPECT_THAT(ran, ElementsAre("first"));
}

TEST(AdsManager, InterstitialThatFailsToPresentCompletesTheRequest)
{
    AdsScene scene(Behaviours({{AdFormat::AdmobInterstitial, AdBehaviour::FailPresent}}));
    scene.RunUntil(20);
    int finished = 0;
    double stamp = scene.ads->AdsLastShownTime();
    scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
    scene.Frames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(scene.ads->IsOnAdsShownPending());
    EXPECT_EQ(scene.ads->AdsLastShownTime(), stamp);
}

TEST(AdsManager, CallbacksFromTheWorkerThreadRunOnTheUiThread)
{
    AdsScene scene;
    scene.RunUntil(20);
    std::vector<std::thread::id> threads;
    auto record = [&threads] { threads.push_back(std::this_thread::get_id()); };
    scene.ads->ShowAdmobInterstitial(record);
    scene.Frames(2);
    scene.Act(AdAction::Close);
    scene.ads->ShowRewardedAdsCombined(record, record);
    scene.Frames(2);
    scene.Act(AdAction::Reward);
    scene.Act(AdAction::Close);
    ASSERT_EQ(threads.size(), 2u);
    ASSERT_TRUE(scene.networks->Admob().WorkerThreadId().has_value());
    EXPECT_NE(*scene.networks->Admob().WorkerThreadId(), std::this_thread::get_id());
    for (auto id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

// The first-interstitial loader ------------------------------------------------------------------------------------

TEST(AdsManager, LoaderRoutinesGiveUpAtTheir31stCheck)
{
    struct Case {
        const char* name;
        AdBehaviour admob;
        AdBehaviour unity;
        bool firstAdRun;
        // Frames of a loader step each (a hair over 0.1 s, so that each wait takes one frame) until onFinish runs.
        // The call comes between two frames, at the time of the next one, so the first wait spans one frame more:
        // 30 waits of the first routine take 31 frames, the second routine's 30 waits 30 more.
        int steps;
    };
    const Case cases[] = {
        {"first run over: onFinish at once", AdBehaviour::NoFill, AdBehaviour::NoFill, false, 0},
        {"AdMob ad loaded: first check ends it", AdBehaviour::Fill, AdBehaviour::NoFill, true, 0},
        {"AdMob gives up at its 31st check, Unity Ads ready", AdBehaviour::NoFill, AdBehaviour::Fill, true, 31},
        {"both give up at their 31st check", AdBehaviour::NoFill, AdBehaviour::NoFill, true, 61},
    };
    for (const Case& c : cases) {
        AdsScene scene(Behaviours({{AdFormat::AdmobInterstitial, c.admob}, {AdFormat::UnityVideo, c.unity}}));
        scene.RunUntil(2);
        scene.core->SetIsFirstAdRun(c.firstAdRun);
        int finished = 0;
        scene.ads->LoadAdmobInterstitial(true, [&finished] { ++finished; });
        int steps = 0;
        while (finished == 0 && steps < 100) {
            scene.run.engine.RunFrame(0.1 + 1e-6);
            ++steps;
        }
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_FALSE(scene.core->IsFirstAdRun()) << c.name;
        EXPECT_THAT(scene.OnScreen(), IsEmpty()) << c.name;
    }
}

// Rewarded ---------------------------------------------------------------------------------------------------------

TEST(AdsManager, RewardedOutcomesForTheCaller)
{
    struct Case {
        const char* name;
        AdBehaviour admob;
        AdBehaviour unity;
        std::vector<AdAction> actions;
        std::optional<AdFormat> shown;
        int results;
        int fails;
        bool stampMoves;
        // The first network's ad closed before its reward.
        int skips = 0;
    };
    const Case cases[] = {
        {"AdMob watched to the reward and closed",
         AdBehaviour::Fill,
         AdBehaviour::Fill,
         {AdAction::Reward, AdAction::Close},
         AdFormat::AdmobRewarded,
         1,
         0,
         true},
        // An ad that was on screen paces the next interstitial, paid out or not.
        {"AdMob closed before the reward",
         AdBehaviour::Fill,
         AdBehaviour::Fill,
         {AdAction::Close},
         AdFormat::AdmobRewarded,
         0,
         0,
         true,
         1},
        // No ad could be shown: the caller goes on without one.
        {"AdMob fails to present itself", AdBehaviour::FailPresent, AdBehaviour::Fill, {}, std::nullopt, 0, 1, false},
        {"AdMob fails on screen before the reward",
         AdBehaviour::Fill,
         AdBehaviour::Fill,
         {AdAction::Fail},
         AdFormat::AdmobRewarded,
         0,
         1,
         true},
        {"AdMob fails on screen after the reward",
         AdBehaviour::Fill,
         AdBehaviour::Fill,
         {AdAction::Reward, AdAction::Fail},
         AdFormat::AdmobRewarded,
         1,
         0,
         true},
        {"Unity Ads video completed",
         AdBehaviour::NoFill,
         AdBehaviour::Fill,
         {AdAction::Complete},
         AdFormat::UnityVideo,
         1,
         0,
         true},
        {"Unity Ads video skipped",
         AdBehaviour::NoFill,
         AdBehaviour::Fill,
         {AdAction::Skip},
         AdFormat::UnityVideo,
         0,
         1,
         true},
        {"Unity Ads video undetermined",
         AdBehaviour::NoFill,
         AdBehaviour::Fill,
         {AdAction::Unknown},
         AdFormat::UnityVideo,
         0,
         1,
         true},
        {"Unity Ads video failed to show", AdBehaviour::NoFill, AdBehaviour::FailPresent, {}, std::nullopt, 1, 0, true},
        {"nothing ready anywhere", AdBehaviour::NoFill, AdBehaviour::NoFill, {}, std::nullopt, 0, 1, false},
    };
    for (const Case& c : cases) {
        AdsScene scene(Behaviours({{AdFormat::AdmobRewarded, c.admob}, {AdFormat::UnityVideo, c.unity}}));
        scene.RunUntil(2);
        int results = 0;
        int fails = 0;
        int skips = 0;
        double stamp = scene.ads->AdsLastShownTime();
        scene.ads->ShowRewardedAdsCombined([&results] { ++results; }, [&fails] { ++fails; }, [&skips] { ++skips; });
        scene.Frames(3);
        if (c.shown) {
            EXPECT_THAT(scene.OnScreen(), ElementsAre(*c.shown)) << c.name;
        }
        for (AdAction action : c.actions) {
            // The reward is paid at the close, not when it is earned.
            EXPECT_EQ(results, 0) << c.name;
            scene.Act(action);
        }
        scene.Frames(2);
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(fails, c.fails) << c.name;
        EXPECT_EQ(skips, c.skips) << c.name;
        EXPECT_EQ(scene.ads->AdsLastShownTime() != stamp, c.stampMoves) << c.name;
    }
}

TEST(AdsManager, RewardedSkipsAdmobAfterItFailedToPresent)
{
    AdsScene scene(Behaviours({{AdFormat::AdmobRewarded, AdBehaviour::FailPresent}}));
    scene.RunUntil(2);
    scene.ads->ShowRewardedAdsCombined(nullptr, nullptr);
    scene.Frames(3);
    EXPECT_TRUE(scene.ads->IsRewardedAdFailedToLoad());
    scene.ads->ShowRewardedAdsCombined(nullptr, nullptr);
    scene.Frames(2);
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::UnityVideo));
}

TEST(AdsManager, PaidRewardPacesTheNextInterstitial)
{
    AdsScene scene;
    scene.RunUntil(20);
    scene.ads->ShowRewardedAdsCombined(nullptr, nullptr);
    scene.Frames(2);
    scene.Act(AdAction::Reward);
    scene.Act(AdAction::Close);
    scene.RunFor(5);
    int finished = 0;
    scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(LastCtd(scene), 5, 0.05);
}

// Banner ---------------------------------------------------------------------------------------------------------

TEST(AdsManager, BannerStates)
{
    using Step = std::function<void(AdsScene&)>;
    Step show = [](AdsScene& s) { s.ads->ShowBannerAd(); };
    Step hide = [](AdsScene& s) { s.ads->HideBannerAd(); };
    Step frames = [](AdsScene& s) { s.Frames(3); };
    Step toUnity = [](AdsScene& s) { s.ads->SetCurrentBanner(ShownBanner::UnityAds); };
    struct Case {
        const char* name;
        AdBehaviour banner;
        std::vector<Step> steps;
        ShownBanner state;
        size_t visible;
        size_t requests;
        bool viewHeld;
    };
    const Case cases[] = {
        {"first show loads, then the banner is visible",
         AdBehaviour::Fill,
         {show, frames},
         ShownBanner::AdMob,
         1,
         1,
         true},
        {"two shows before the load: two requests, one banner",
         AdBehaviour::Fill,
         {show, show, frames},
         ShownBanner::AdMob,
         1,
         2,
         true},
        {"show while visible: no new load",
         AdBehaviour::Fill,
         {show, frames, show, frames},
         ShownBanner::AdMob,
         1,
         1,
         true},
        {"hide keeps the view", AdBehaviour::Fill, {show, frames, hide, frames}, ShownBanner::AdMob, 0, 1, true},
        {"hide then show: same view again",
         AdBehaviour::Fill,
         {show, frames, hide, show, frames},
         ShownBanner::AdMob,
         1,
         1,
         true},
        {"failed load", AdBehaviour::NoFill, {show, frames}, ShownBanner::None, 0, 1, true},
        {"failed load, then hide destroys the view",
         AdBehaviour::NoFill,
         {show, frames, hide},
         ShownBanner::None,
         0,
         1,
         false},
        {"failed load, then show requests again",
         AdBehaviour::NoFill,
         {show, frames, show, frames},
         ShownBanner::None,
         0,
         2,
         true},
        {"hide with nothing held", AdBehaviour::Fill, {hide, frames}, ShownBanner::None, 0, 0, false},
        {"Unity Ads banner state", AdBehaviour::Fill, {toUnity, show, frames}, ShownBanner::UnityAds, 0, 0, false},
    };
    for (const Case& c : cases) {
        AdsScene scene(Behaviours({{AdFormat::AdmobBanner, c.banner}}));
        scene.Frames(1);
        for (const Step& step : c.steps)
            step(scene);
        EXPECT_EQ(scene.ads->CurrentBanner(), c.state) << c.name;
        EXPECT_EQ(scene.networks->Admob().VisibleBannerCount(), c.visible) << c.name;
        EXPECT_EQ(scene.Requests(AdFormat::AdmobBanner), c.requests) << c.name;
        EXPECT_EQ(scene.ads->HasBannerView(), c.viewHeld) << c.name;
    }
}

TEST(AdsManager, BannerWhoseFullScreenPageClosedIsReplacedAtTheNextShow)
{
    AdsScene scene;
    scene.Frames(1);
    scene.ads->ShowBannerAd();
    scene.Frames(3);
    ASSERT_EQ(scene.ads->CurrentBanner(), ShownBanner::AdMob);
    // A finger on the strip opens the banner's page; closing the page is the full-screen-content-closed event.
    scene.ui.Layout();
    platform::GameObject* strip = nullptr;
    for (platform::GameObject* object : scene.ui.ObjectsInDrawOrder()) {
        if (object->Name() == "TestBanner")
            strip = object;
    }
    ASSERT_NE(strip, nullptr);
    platform::Rect world = strip->GetComponent<platform::RectTransform>()->WorldRect();
    platform::Vec2 centre{world.x + world.width / 2, world.y + world.height / 2};
    scene.events.PointerDown(centre);
    scene.events.PointerUp(centre);
    scene.Frames(1);
    ASSERT_EQ(scene.Act(AdAction::Close), platform::AdOverlay::ActResult::Done);
    scene.Frames(2);
    EXPECT_EQ(scene.ads->CurrentBanner(), ShownBanner::None);
    EXPECT_EQ(scene.networks->Admob().VisibleBannerCount(), 1u) << "the view stays until the next request";
    scene.ads->ShowBannerAd();
    scene.Frames(3);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobBanner), 2u);
    EXPECT_EQ(scene.ads->CurrentBanner(), ShownBanner::AdMob);
    EXPECT_EQ(scene.networks->Admob().VisibleBannerCount(), 1u);
}

TEST(AdsManager, FirstBannerIsRequestedAtTheNextFrame)
{
    AdsScene scene;
    scene.Frames(1);
    scene.ads->ShowBannerAd();
    EXPECT_EQ(scene.Requests(AdFormat::AdmobBanner), 0u);
    EXPECT_EQ(scene.ads->CurrentBanner(), ShownBanner::None);
    scene.Frames(1);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobBanner), 1u);
    EXPECT_EQ(scene.ads->CurrentBanner(), ShownBanner::None);
}

TEST(AdsManager, UnityAdsBannerStateRoutesToTheAdapter)
{
    AdsScene scene;
    scene.Frames(1);
    scene.ads->SetCurrentBanner(ShownBanner::UnityAds);
    scene.ads->ShowBannerAd();
    scene.Frames(3);
    EXPECT_EQ(scene.Requests(AdFormat::UnityBanner), 1u);
    EXPECT_TRUE(scene.networks->Unity().IsBannerVisible());
    scene.ads->HideBannerAd();
    scene.Frames(2);
    EXPECT_FALSE(scene.networks->Unity().IsBannerVisible());
}

// Consent ----------------------------------------------------------------------------------------------------------

TEST(AdsManager, StoredConsentReachesEveryRequest)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        std::string npa;
        std::string unityConsent;
        bool needShowConsent;
    };
    const Case cases[] = {
        {"first launch", {}, "1", "false", true},
        {"both personalised", {{"IsAdmobNpa", "0"}, {"IsUnityAdsConsent", "true"}}, "0", "true", false},
        {"only the AdMob key", {{"IsAdmobNpa", "0"}}, "0", "false", true},
        {"unexpected texts", {{"IsAdmobNpa", "00"}, {"IsUnityAdsConsent", "True"}}, "1", "false", false},
    };
    for (const Case& c : cases) {
        AdsSceneOptions options;
        options.preferences = c.stored;
        AdsScene scene(options);
        scene.Frames(1);
        scene.ads->ShowBannerAd();
        scene.RunUntil(1);
        const auto& records = scene.networks->Records();
        for (AdFormat format : {AdFormat::AdmobBanner, AdFormat::AdmobInterstitial, AdFormat::AdmobRewarded}) {
            const auto* request = records.LatestRequest(format);
            ASSERT_NE(request, nullptr) << c.name;
            EXPECT_EQ(request->extras, (std::map<std::string, std::string>{{"npa", c.npa}})) << c.name;
        }
        // Without a choice stored the app-open ad waits for the next launch.
        if (c.needShowConsent) {
            EXPECT_EQ(records.LatestRequest(AdFormat::AdmobAppOpen), nullptr) << c.name;
        } else {
            ASSERT_NE(records.LatestRequest(AdFormat::AdmobAppOpen), nullptr) << c.name;
            EXPECT_EQ(records.LatestRequest(AdFormat::AdmobAppOpen)->extras,
                      (std::map<std::string, std::string>{{"npa", c.npa}}))
                << c.name;
        }
        for (const char* category : {"gdpr", "privacy"}) {
            ASSERT_NE(records.LatestMetaData(category), nullptr) << c.name;
            EXPECT_EQ(records.LatestMetaData(category)->entries.at("consent"), c.unityConsent) << c.name;
        }
        EXPECT_EQ(scene.ads->NeedShowConsent(), c.needShowConsent) << c.name;
    }
}

TEST(AdsManager, ConsentSettersStoreAndApplyAtOnce)
{
    AdsScene scene;
    scene.Frames(1);
    scene.ads->SetIsPersonalizeAdmobAds(true);
    scene.ads->ShowBannerAd();
    scene.Frames(2);
    EXPECT_EQ(scene.networks->Records().LatestRequest(AdFormat::AdmobBanner)->extras.at("npa"), "0");
    EXPECT_EQ(scene.run.prefs.GetString("IsAdmobNpa"), "0");
    scene.ads->SetIsPersonalizeAdmobAds(false);
    scene.ads->HideBannerAd();
    scene.ads->SetCurrentBanner(ShownBanner::None);
    scene.ads->ShowBannerAd();
    scene.Frames(2);
    EXPECT_EQ(scene.networks->Records().LatestRequest(AdFormat::AdmobBanner)->extras.at("npa"), "1");
    EXPECT_EQ(scene.run.prefs.GetString("IsAdmobNpa"), "1");

    scene.ads->SetIsPersonalizeUnityAds(true);
    EXPECT_EQ(scene.run.prefs.GetString("IsUnityAdsConsent"), "true");
    EXPECT_EQ(scene.networks->Records().LatestMetaData("gdpr")->entries.at("consent"), "true");
    EXPECT_EQ(scene.networks->Records().LatestMetaData("privacy")->entries.at("consent"), "true");
    EXPECT_FALSE(scene.ads->NeedShowConsent());
}

TEST(AdsManager, NoFullScreenAdBeforeAConsentChoice)
{
    AdsSceneOptions options;
    options.preferences = {};
    AdsScene scene(options);
    scene.RunUntil(20);
    // The app-open ad waits for the next launch: nothing is loaded that could show over the consent question.
    EXPECT_EQ(scene.Requests(AdFormat::AdmobAppOpen), 0u);
    EXPECT_EQ(scene.ads->AppOpen(), nullptr);
    int finished = 0;
    scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
    EXPECT_EQ(finished, 1);
    int results = 0;
    int fails = 0;
    scene.ads->ShowRewardedAdsCombined([&results] { ++results; }, [&fails] { ++fails; });
    EXPECT_EQ(fails, 1);
    scene.ads->ShowAppOpenAd();
    scene.Frames(3);
    EXPECT_THAT(scene.OnScreen(), IsEmpty());
    EXPECT_EQ(results, 0);

    // Chosen now: interstitials and rewarded ads may show from here on, the app-open ad from the next launch.
    scene.ads->SetIsPersonalizeAdmobAds(false);
    scene.ads->SetIsPersonalizeUnityAds(false);
    scene.ads->ShowAdmobInterstitial([&finished] { ++finished; });
    scene.Frames(2);
    EXPECT_THAT(scene.OnScreen(), ElementsAre(AdFormat::AdmobInterstitial));
    scene.RunFor(70);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobAppOpen), 0u);
}

TEST(AdsManager, EmptyAppOpenUnitMeansNoAppOpenAds)
{
    AdsSceneOptions options;
    options.appOpenAdId = "";
    AdsScene scene(options);
    scene.RunUntil(1);
    EXPECT_TRUE(scene.ads->IsAdmobReady());
    scene.ads->ShowAppOpenAd();
    scene.Frames(2);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobAppOpen), 0u);
    EXPECT_THAT(scene.OnScreen(), IsEmpty());
}

} // namespace
} // namespace CoreV2::Ads
