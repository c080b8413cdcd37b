#include "platform/ads/admob/AdmobStandIn.h"

#include "platform/ads/admob/AppOpenAd.h"
#include "platform/ads/admob/AppStateEventNotifier.h"
#include "platform/ads/admob/BannerView.h"
#include "platform/ads/admob/InterstitialAd.h"
#include "platform/ads/admob/MobileAds.h"
#include "platform/ads/admob/MobileAdsEventExecutor.h"
#include "platform/ads/admob/RewardedAd.h"
#include "platform/ui/Label.h"
#include "tests/platform/ads/AdTestRig.h"
#include "tests/platform/support/UpdateHook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::admob {
namespace {

using platform::testing::AdTestRig;
using platform::testing::QuickAds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads a full-screen ad of `format`; the outcome lands in the returned slot when the callback runs.
struct Loaded {
    bool called = false;
    std::shared_ptr<FullScreenAd> ad;
    std::optional<LoadAdError> error;
};

std::shared_ptr<Loaded> Load(AdFormat format, AdRequest request = {})
{
    auto out = std::make_shared<Loaded>();
    auto store = [out](auto ad, std::optional<LoadAdError> error) {
        out->called = true;
        out->ad = std::move(ad);
        out->error = std::move(error);
    };
    if (format == AdFormat::AdmobInterstitial)
        InterstitialAd::Load("unit/interstitial", request, store);
    else if (format == AdFormat::AdmobRewarded)
        RewardedAd::Load("unit/rewarded", request, store);
    else
        AppOpenAd::Load("unit/appopen", request, store);
    return out;
}

void Show(FullScreenAd& ad, std::vector<std::string>& events)
{
    if (auto* rewarded = dynamic_cast<RewardedAd*>(&ad))
        rewarded->Show([&events](Reward r) { events.push_back("reward " + r.type); });
    else if (auto* interstitial = dynamic_cast<InterstitialAd*>(&ad))
        interstitial->Show();
    else
        dynamic_cast<AppOpenAd&>(ad).Show();
}

void Watch(FullScreenAd& ad, std::vector<std::string>& events)
{
    ad.OnAdFullScreenContentClosed.AddListener([&events] { events.push_back("closed"); });
    ad.OnAdFullScreenContentFailed.AddListener(
        [&events](const AdError& e) { events.push_back("failed " + e.GetMessage()); });
}

TEST(AdmobLoad, EachFullScreenFormatCompletesAsItsBehaviourSays)
{
    struct Case {
        AdFormat format;
        AdBehaviour behaviour;
        bool ad;
        std::optional<int> errorCode;
        const char* responseId;
    };
    const Case cases[] = {
        {AdFormat::AdmobInterstitial, AdBehaviour::Fill, true, std::nullopt, "test-interstitial-1"},
        {AdFormat::AdmobInterstitial, AdBehaviour::NoFill, false, 3, ""},
        {AdFormat::AdmobInterstitial, AdBehaviour::Error, false, 0, ""},
        {AdFormat::AdmobInterstitial, AdBehaviour::Null, false, std::nullopt, ""},
        {AdFormat::AdmobInterstitial, AdBehaviour::FailPresent, true, std::nullopt, "test-interstitial-1"},
        {AdFormat::AdmobRewarded, AdBehaviour::Fill, true, std::nullopt, "test-rewarded-1"},
        {AdFormat::AdmobRewarded, AdBehaviour::NoFill, false, 3, ""},
        {AdFormat::AdmobRewarded, AdBehaviour::Null, false, std::nullopt, ""},
        {AdFormat::AdmobAppOpen, AdBehaviour::Fill, true, std::nullopt, "test-appopen-1"},
        {AdFormat::AdmobAppOpen, AdBehaviour::Error, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.format)) + " " + std::string(ToString(c.behaviour)));
        AdTestRig rig;
        rig.networks.Profile()[c.format].behaviour = c.behaviour;
        auto loaded = Load(c.format);
        rig.Frames(1);
        ASSERT_TRUE(loaded->called);
        EXPECT_EQ(loaded->ad != nullptr, c.ad);
        EXPECT_EQ(loaded->error ? std::optional(loaded->error->GetCode()) : std::nullopt, c.errorCode);
        if (loaded->ad) {
            EXPECT_EQ(loaded->ad->GetResponseInfo().GetResponseId(), c.responseId);
            EXPECT_TRUE(loaded->ad->CanShowAd());
        }
    }
}

TEST(AdmobLoad, ErrorTextsAreTheFullErrorWithItsResponse)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::AdmobRewarded].behaviour = AdBehaviour::NoFill;
    auto loaded = Load(AdFormat::AdmobRewarded);
    rig.Frames(1);
    ASSERT_TRUE(loaded->error);
    EXPECT_EQ(loaded->error->GetMessage(), "No fill.");
    EXPECT_EQ(loaded->error->ToString(),
              "{ \"Code\": 3, \"Message\": \"No fill.\", \"Domain\": \"com.google.android.gms.ads\", "
              "\"Cause\": \"null\", \"Response Info\": { \"Response ID\": null, "
              "\"Mediation Adapter Class Name\": \"\", \"Adapter Responses\": [] } }");
}

TEST(AdmobLoad, CompletesInTheFirstFrameAtOrAfterItsLatencyInVirtualTime)
{
    struct Case {
        double latency;
        double deliveredAt;
    };
    // Frames begin at multiples of 1/60 s; a load asked for between frames is answered at the first frame that
    // begins at or after its due time.
    const Case cases[] = {{0, 0}, {0.5, 0.5}, {0.51, 31.0 / 60}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latency);
        AdTestRig rig;
        rig.networks.Profile()[AdFormat::AdmobInterstitial].latency = c.latency;
        std::optional<double> at;
        InterstitialAd::Load("unit", {}, [&at](auto, auto) { at = Time::Realtime(); });
        while (!at && Time::Realtime() < 5)
            rig.Frames(1);
        ASSERT_TRUE(at);
        EXPECT_NEAR(*at, c.deliveredAt, 1e-6);
    }
}

TEST(AdmobLoad, BehaviourIsTakenWhenTheLoadIsAskedFor)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::AdmobInterstitial].latency = 1;
    auto first = Load(AdFormat::AdmobInterstitial);
    rig.networks.Profile()[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::NoFill;
    auto second = Load(AdFormat::AdmobInterstitial);
    rig.Run(1);
    rig.Frames(1);
    EXPECT_TRUE(first->ad);
    EXPECT_TRUE(second->error);
}

TEST(AdmobCallbacks, ComeOnTheWorkerThreadOrTheUiThreadAsTheProfileSays)
{
    for (CallbackThread thread : {CallbackThread::Worker, CallbackThread::Ui}) {
        SCOPED_TRACE(thread == CallbackThread::Worker ? "worker" : "ui");
        AdsProfile profile = QuickAds();
        profile.admobThread = thread;
        AdTestRig rig(profile);
        std::vector<std::thread::id> seen;
        MobileAds::Initialize([&seen](const InitializationStatus&) { seen.push_back(std::this_thread::get_id()); });
        InterstitialAd::Load("unit", {}, [&seen](auto, auto) { seen.push_back(std::this_thread::get_id()); });
        BannerView banner("banner", AdSize::Banner, AdPosition::Bottom);
        banner.OnBannerAdLoaded.AddListener([&seen] { seen.push_back(std::this_thread::get_id()); });
        banner.LoadAd({});
        AppStateEventNotifier::AppStateChanged().AddListener(
            [&seen](AppState) { seen.push_back(std::this_thread::get_id()); });
        rig.networks.Admob().NotifyAppState(AppState::Background);
        rig.Frames(1);

        ASSERT_EQ(seen.size(), 4u);
        for (std::thread::id id : seen) {
            if (thread == CallbackThread::Ui)
                EXPECT_EQ(id, std::this_thread::get_id());
            else
                EXPECT_EQ(id, rig.networks.Admob().WorkerThreadId());
        }
        if (thread == CallbackThread::Worker) {
            EXPECT_NE(rig.networks.Admob().WorkerThreadId(), std::this_thread::get_id());
        }
    }
}

TEST(AdmobCallbacks, WorkerCallbacksHaveRunBeforeTheFrameGoesOnAndInTheOrderTheyWereDue)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::AdmobRewarded].latency = 0.25;
    // Plain data written on the worker and read on the UI thread: ThreadSanitizer reports a race unless the frame
    // waits for the worker before it goes on.
    std::vector<std::string> order;
    std::vector<std::string> seenByUpdate;
    rig.engine.CreateObject("Reader").AddComponent<platform::testing::UpdateHook>([&] { seenByUpdate = order; });
    RewardedAd::Load("slow", {}, [&order](auto, auto) { order.push_back("rewarded"); });
    InterstitialAd::Load("fast", {}, [&order](auto, auto) { order.push_back("interstitial"); });
    MobileAds::Initialize([&order](const InitializationStatus&) { order.push_back("init"); });
    rig.Frames(1);
    EXPECT_THAT(seenByUpdate, ElementsAre("interstitial", "init"));
    rig.Run(0.25);
    EXPECT_THAT(seenByUpdate, ElementsAre("interstitial", "init", "rewarded"));
}

TEST(AdmobCallbacks, WhatACallbackPostsToTheExecutorRunsOnTheUiThreadInTheSameFrame)
{
    AdTestRig rig;
    std::vector<std::string> order;
    rig.engine.CreateObject("Reader").AddComponent<platform::testing::UpdateHook>([&] { order.push_back("update"); });
    std::thread::id ranOn;
    MobileAds::Initialize([&](const InitializationStatus&) {
        MobileAdsEventExecutor::ExecuteInUpdate([&] {
            ranOn = std::this_thread::get_id();
            order.push_back("posted");
        });
    });
    rig.Frames(1);
    EXPECT_THAT(order, ElementsAre("posted", "update"));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(AdmobShow, AShownAdCoversTheScreenUntilClosedAndCanBeShownOnce)
{
    struct Case {
        AdFormat format;
        const char* title;
    };
    const Case cases[] = {
        {AdFormat::AdmobInterstitial, "Test interstitial"},
        {AdFormat::AdmobRewarded, "Test rewarded video"},
        {AdFormat::AdmobAppOpen, "Test app-open ad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        AdTestRig rig;
        auto loaded = Load(c.format);
        rig.Frames(1);
        std::vector<std::string> events;
        Watch(*loaded->ad, events);
        Show(*loaded->ad, events);
        EXPECT_FALSE(loaded->ad->CanShowAd());
        EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(c.format));
        auto* title = rig.engine.Find("AdStandIns/TestFullScreenAd/TestAdTitle")->GetComponent<Label>();
        EXPECT_EQ(title->Text(), c.title);
        rig.Frames(3);
        EXPECT_THAT(events, IsEmpty());

        ASSERT_TRUE(rig.Tap("TestAdCloseButton"));
        EXPECT_THAT(events, ElementsAre("closed"));
        EXPECT_THAT(rig.networks.FormatsOnScreen(), IsEmpty());
        Show(*loaded->ad, events);
        rig.Frames(1);
        EXPECT_THAT(events, ElementsAre("closed", "failed The ad has already been shown."));
        EXPECT_THAT(rig.networks.FormatsOnScreen(), IsEmpty());
    }
}

TEST(AdmobShow, RewardedActionsDecideWhetherTheRewardComesAndWhen)
{
    struct Case {
        const char* name;
        std::vector<AdAction> actions;
        double waitBefore;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"closed early", {AdAction::Close}, 1, {"closed"}},
        {"closed early by the back key", {AdAction::Back}, 1, {"closed"}},
        {"back key after the countdown", {AdAction::Back}, 5.1, {"reward coins", "closed"}},
        {"skipped", {AdAction::Skip}, 0, {"closed"}},
        {"watched, then closed", {AdAction::Close}, 5.1, {"reward coins", "closed"}},
        {"reward asked for, then closed", {AdAction::Reward, AdAction::Close}, 0, {"reward coins", "closed"}},
        {"reward asked for after the countdown", {AdAction::Reward, AdAction::Close}, 5.1, {"reward coins", "closed"}},
        {"completed", {AdAction::Complete}, 0, {"reward coins", "closed"}},
        {"failed on screen", {AdAction::Fail}, 0, {"failed Internal error: the test ad stopped presenting."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdTestRig rig;
        auto loaded = Load(AdFormat::AdmobRewarded);
        rig.Frames(1);
        std::vector<std::string> events;
        Watch(*loaded->ad, events);
        Show(*loaded->ad, events);
        rig.Run(c.waitBefore);
        for (AdAction action : c.actions) {
            EXPECT_EQ(rig.networks.Act(action), AdOverlay::ActResult::Done);
            rig.Frames(1);
        }
        // Long after the countdown would have ended: no late reward.
        rig.Run(10);
        EXPECT_EQ(events, c.events);
    }
}

TEST(AdmobShow, RewardedCountdownShowsTheSecondsLeft)
{
    AdTestRig rig;
    auto loaded = Load(AdFormat::AdmobRewarded);
    rig.Frames(1);
    std::vector<std::string> events;
    Show(*loaded->ad, events);
    auto* detail = rig.engine.Find("AdStandIns/TestFullScreenAd/TestAdDetail")->GetComponent<Label>();
    EXPECT_EQ(detail->Text(), "Reward in 5 s");
    rig.Run(1.5);
    EXPECT_EQ(detail->Text(), "Reward in 4 s");
    rig.Run(3.6);
    EXPECT_EQ(detail->Text(), "Reward earned");
    EXPECT_THAT(events, ElementsAre("reward coins"));
}

TEST(AdmobShow, ActionsThatMeanNothingForTheAdOnScreenAreRefused)
{
    AdTestRig rig;
    EXPECT_EQ(rig.networks.Act(AdAction::Close), AdOverlay::ActResult::NothingShown);
    auto loaded = Load(AdFormat::AdmobInterstitial);
    rig.Frames(1);
    std::vector<std::string> events;
    Show(*loaded->ad, events);
    EXPECT_EQ(rig.networks.Act(AdAction::Reward), AdOverlay::ActResult::NotApplicable);
    EXPECT_EQ(rig.networks.Act(AdAction::Unknown), AdOverlay::ActResult::NotApplicable);
    EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::AdmobInterstitial));
}

TEST(AdmobShow, FailsToPresentWhenTheProfileSaysOrAnotherAdIsOnScreen)
{
    AdTestRig rig;
    auto first = Load(AdFormat::AdmobInterstitial);
    auto second = Load(AdFormat::AdmobAppOpen);
    rig.Frames(1);
    std::vector<std::string> events;
    Watch(*first->ad, events);
    Watch(*second->ad, events);

    rig.networks.Profile()[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::FailPresent;
    Show(*first->ad, events);
    rig.Frames(1);
    EXPECT_THAT(events, ElementsAre("failed Internal error: the test ad failed to present."));
    EXPECT_THAT(rig.networks.FormatsOnScreen(), IsEmpty());
    // It never was on screen, so it may be tried again.
    EXPECT_TRUE(first->ad->CanShowAd());

    rig.networks.Profile()[AdFormat::AdmobInterstitial].behaviour = AdBehaviour::Fill;
    Show(*second->ad, events);
    Show(*first->ad, events);
    rig.Frames(1);
    EXPECT_EQ(events.back(), "failed Another full-screen ad is already showing.");
    EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::AdmobAppOpen));
}

TEST(AdmobShow, DestroyTakesTheAdOffTheScreenAndDropsWhatItOwed)
{
    AdTestRig rig;
    auto loaded = Load(AdFormat::AdmobRewarded);
    rig.Frames(1);
    std::vector<std::string> events;
    Watch(*loaded->ad, events);
    Show(*loaded->ad, events);
    EXPECT_EQ(rig.networks.Act(AdAction::Complete), AdOverlay::ActResult::Done);
    loaded->ad->Destroy();
    rig.Run(6);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(loaded->ad->CanShowAd());
    EXPECT_THAT(rig.networks.FormatsOnScreen(), IsEmpty());
}

TEST(AdmobBanner, IsOnScreenOnceLoadedAndShowAndHideToggleIt)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::AdmobBanner].latency = 0.5;
    BannerView banner("banner", AdSize::Banner, AdPosition::Bottom);
    int loaded = 0;
    banner.OnBannerAdLoaded.AddListener([&loaded] { ++loaded; });
    banner.LoadAd({});
    rig.Run(0.25);
    EXPECT_FALSE(rig.IsActive("TestBanner"));
    rig.Run(0.25);
    rig.Frames(1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(rig.IsActive("TestBanner"));
    EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::AdmobBanner));

    banner.Hide();
    EXPECT_FALSE(rig.IsActive("TestBanner"));
    banner.Show();
    EXPECT_TRUE(rig.IsActive("TestBanner"));
    // At the bottom, across the standard 320 by 50 banner.
    Rect world = rig.engine.Find("AdStandIns/TestBanners/TestBanner")->GetComponent<RectTransform>()->WorldRect();
    EXPECT_FLOAT_EQ(world.y, 0);
    EXPECT_FLOAT_EQ(world.width, 480);
    EXPECT_FLOAT_EQ(world.height, 75);
    banner.Destroy();
    rig.Frames(1);
    EXPECT_FALSE(rig.IsActive("TestBanner"));
    EXPECT_EQ(rig.networks.Admob().VisibleBannerCount(), 0u);
}

TEST(AdmobBanner, LoadOutcomesAndAHiddenViewStaysHidden)
{
    struct Case {
        AdBehaviour behaviour;
        bool hideFirst;
        std::vector<std::string> events;
        bool visible;
    };
    const Case cases[] = {
        {AdBehaviour::Fill, false, {"loaded"}, true},
        {AdBehaviour::Fill, true, {"loaded"}, false},
        {AdBehaviour::NoFill, false, {"failed 3"}, false},
        {AdBehaviour::Error, false, {"failed 0"}, false},
    };
    for (const Case& c : cases) {
        AdTestRig rig;
        rig.networks.Profile()[AdFormat::AdmobBanner].behaviour = c.behaviour;
        BannerView banner("banner", AdSize::Banner, AdPosition::Bottom);
        std::vector<std::string> events;
        banner.OnBannerAdLoaded.AddListener([&events] { events.push_back("loaded"); });
        banner.OnBannerAdLoadFailed.AddListener(
            [&events](const LoadAdError& e) { events.push_back("failed " + std::to_string(e.GetCode())); });
        if (c.hideFirst)
            banner.Hide();
        banner.LoadAd({});
        rig.Frames(1);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(rig.networks.Admob().VisibleBannerCount(), c.visible ? 1u : 0u);
    }
}

TEST(AdmobBanner, ANewerLoadSupersedesAnUnfinishedOne)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::AdmobBanner].latency = 1;
    BannerView banner("banner", AdSize::Banner, AdPosition::Bottom);
    int loaded = 0;
    banner.OnBannerAdLoaded.AddListener([&loaded] { ++loaded; });
    banner.LoadAd({});
    rig.Run(0.5);
    banner.LoadAd({});
    rig.Run(2);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(rig.networks.Records().RequestCount(AdFormat::AdmobBanner), 2u);
}

TEST(AdmobBanner, ATapOpensItsPageAndClosingThePageRaisesContentClosed)
{
    AdTestRig rig;
    BannerView banner("banner", AdSize::Banner, AdPosition::Bottom);
    int closed = 0;
    banner.OnAdFullScreenContentClosed.AddListener([&closed] { ++closed; });
    banner.LoadAd({});
    rig.Frames(1);
    ASSERT_TRUE(rig.Tap("TestBanner"));
    EXPECT_EQ(rig.engine.Find("AdStandIns/TestFullScreenAd/TestAdTitle")->GetComponent<Label>()->Text(),
              "Test banner page");
    // The page covers the strip.
    EXPECT_FALSE(rig.Tap("TestBanner"));
    EXPECT_EQ(rig.networks.Act(AdAction::Fail), AdOverlay::ActResult::NotApplicable);
    ASSERT_TRUE(rig.Tap("TestAdCloseButton"));
    EXPECT_EQ(closed, 1);
    EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::AdmobBanner));
}

TEST(AdmobAppState, TheNotifierReportsEachChangeInOrder)
{
    AdTestRig rig;
    std::vector<std::string> states;
    AppStateEventNotifier::AppStateChanged().AddListener([&states](AppState s) { states.emplace_back(ToString(s)); });
    rig.networks.Admob().NotifyAppState(AppState::Background);
    rig.networks.Admob().NotifyAppState(AppState::Foreground);
    EXPECT_THAT(states, IsEmpty());
    rig.Frames(1);
    EXPECT_THAT(states, ElementsAre("Background", "Foreground"));
}

TEST(AdmobRequests, EveryLoadIsRecordedWithItsUnitAndExtras)
{
    AdTestRig rig;
    rig.Run(1);
    BannerView banner("ca-banner", AdSize::Banner, AdPosition::Bottom);
    banner.LoadAd(AdRequest().AddExtra("npa", "1"));
    InterstitialAd::Load("ca-interstitial", AdRequest().AddExtra("npa", "0").AddExtra("npa", "1"), nullptr);
    AppOpenAd::Load("ca-appopen", {}, nullptr);

    const auto& requests = rig.networks.Records().Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].format, AdFormat::AdmobBanner);
    EXPECT_EQ(requests[0].unit, "ca-banner");
    EXPECT_EQ(requests[0].extras, (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_NEAR(requests[0].time, 1, 1e-9);
    EXPECT_EQ(requests[1].unit, "ca-interstitial");
    EXPECT_EQ(requests[1].extras, (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_EQ(requests[2].format, AdFormat::AdmobAppOpen);
    EXPECT_TRUE(requests[2].extras.empty());
    ASSERT_NE(rig.networks.Records().LatestRequest(AdFormat::AdmobInterstitial), nullptr);
    EXPECT_EQ(rig.networks.Records().LatestRequest(AdFormat::AdmobInterstitial)->unit, "ca-interstitial");
    EXPECT_EQ(rig.networks.Records().LatestRequest(AdFormat::AdmobRewarded), nullptr);
}

} // namespace
} // namespace platform::admob
