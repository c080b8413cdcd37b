/*
 * Drives the Advertisement calls for initialising, loading, showing, banners and metadata against
 * simulated networks, whose profile sets the outcome and latency for each ad format. Calls are
 * made first, then the rig advances frames or seconds, and the answers are read from a listener
 * that turns each callback into a line of text. Tables of cases build a fresh rig per row, so no
 * initialisation, loaded placement or record carries over to the next.
 */
#include "platform/ads/unity/UnityAdsStandIn.h"

#include "platform/ads/unity/Advertisement.h"
#include "platform/ui/Label.h"
#include "tests/platform/ads/AdTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace platform::unityads {
namespace {

using platform::testing::AdTestRig;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// States other than skipped and completed fall through to "unknown".
const char* Name(UnityAdsShowCompletionState state)
{
    return state == UnityAdsShowCompletionState::Skipped     ? "skipped"
           : state == UnityAdsShowCompletionState::Completed ? "completed"
                                                             : "unknown";
}

// Writes what each listener operation heard, and notes any call off the UI thread.
class Listener : public IUnityAdsInitializationListener, public IUnityAdsLoadListener, public IUnityAdsShowListener {
public:
    void OnInitializationComplete() override { Note("init ok"); }
    void OnInitializationFailed(UnityAdsInitializationError, const std::string&) override { Note("init failed"); }
    void OnUnityAdsAdLoaded(const std::string& p) override { Note("loaded " + p); }
    void OnUnityAdsFailedToLoad(const std::string& p, UnityAdsLoadError e, const std::string& m) override
    {
        // The numeric error code is part of the text, so a change in the enum's values fails the
        // tests: "load failed Rewarded_Android 3 No fill for placement Rewarded_Android." carries
        // code 3.
        Note("load failed " + p + " " + std::to_string(static_cast<int>(e)) + " " + m);
    }
    void OnUnityAdsShowFailure(const std::string& p, UnityAdsShowError e, const std::string&) override
    {
        // Keeps the code but drops the message, so show failures are compared by number alone.
        Note("show failed " + p + " " + std::to_string(static_cast<int>(e)));
    }
    void OnUnityAdsShowStart(const std::string& p) override { Note("start " + p); }
    void OnUnityAdsShowClick(const std::string& p) override { Note("click " + p); }
    void OnUnityAdsShowComplete(const std::string& p, UnityAdsShowCompletionState s) override
    {
        Note("complete " + p + " " + Name(s));
    }

    // Holds the calls in arrival order; tests clear it to look only at what follows.
    std::vector<std::string> heard;
    int offUiThread = 0;

private:
    void Note(std::string text)
    {
        offUiThread += std::this_thread::get_id() != ui;
        heard.push_back(std::move(text));
    }
    // Taken when the listener is constructed, so a listener has to be created on the thread that
    // runs the frames, or each call would count as off it.
    std::thread::id ui = std::this_thread::get_id();
};

// Initialised, with "Video" loaded, and what the listener heard so far forgotten.
void Ready(AdTestRig& rig, Listener& listener)
{
    Advertisement::Initialize("1234", true, &listener);
    Advertisement::Load("Video", &listener);
    // One frame is enough for both answers, since the load is requested right after Initialize
    // without waiting for its result.
    rig.Frames(1);
    listener.heard.clear();
}

TEST(UnityAdsInit, ReportsToItsListenerAtTheNextFrameAsTheProfileSays)
{
    for (bool succeeds : {true, false}) {
        AdTestRig rig;
        rig.networks.Profile().unityInitializes = succeeds;
        Listener listener;
        Advertisement::Initialize("1234", true, &listener);
        // The call only starts the work; the state changes along with the report, one frame later.
        EXPECT_FALSE(Advertisement::IsInitialized());
        rig.Frames(1);
        EXPECT_THAT(listener.heard, ElementsAre(succeeds ? "init ok" : "init failed"));
        EXPECT_EQ(Advertisement::IsInitialized(), succeeds);
        // Game id and test mode are kept from the call itself, so they are expected even in the
        // pass where initialising fails.
        EXPECT_EQ(rig.networks.Unity().GameId(), "1234");
        EXPECT_TRUE(rig.networks.Unity().TestMode());
    }
}

TEST(UnityAdsLoad, EachBehaviourReportsToTheLoadListener)
{
    struct Case {
        AdBehaviour behaviour;
        bool initialised;
        std::string heard;
        bool loaded;
    };
    // A placement set to fail on presenting still loads normally, as its failure belongs to Show.
    // In the last row the behaviour is Fill, yet the failed initialisation wins and gives code 0.
    const Case cases[] = {
        {AdBehaviour::Fill, true, "loaded Rewarded_Android", true},
        {AdBehaviour::FailPresent, true, "loaded Rewarded_Android", true},
        {AdBehaviour::NoFill, true, "load failed Rewarded_Android 3 No fill for placement Rewarded_Android.", false},
        {AdBehaviour::Error, true, "load failed Rewarded_Android 1 Internal error.", false},
        {AdBehaviour::Fill, false, "load failed Rewarded_Android 0 Unity Ads is not initialized.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        AdTestRig rig;
        rig.networks.Profile()[AdFormat::UnityVideo].behaviour = c.behaviour;
        rig.networks.Profile().unityInitializes = c.initialised;
        Listener listener;
        Advertisement::Initialize("1234", false, &listener);
        Advertisement::Load("Rewarded_Android", &listener);
        rig.Frames(1);
        // Entry 0 is the answer to Initialize and entry 1 the answer to Load, so the order of the
        // two calls matters here.
        ASSERT_EQ(listener.heard.size(), 2u);
        EXPECT_EQ(listener.heard[1], c.heard);
        EXPECT_EQ(rig.networks.Unity().IsPlacementLoaded("Rewarded_Android"), c.loaded);
        EXPECT_EQ(listener.offUiThread, 0);
        // The request is recorded whether or not the load succeeds, including the row where
        // initialising failed.
        const AdRequestRecord* request = rig.networks.Records().LatestRequest(AdFormat::UnityVideo);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->unit, "Rewarded_Android");
    }
}

TEST(UnityAdsLoad, AnswersAfterItsLatencyAndAReloadFromTheListenerWaitsForTheNextFrame)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::UnityVideo].latency = 1;
    Listener listener;
    Advertisement::Initialize("1234", false, &listener);
    Advertisement::Load("Video", &listener);
    // With a latency of 1 s, 0.9 s is too early for the load answer, while the 0.2 s run below
    // brings the total to 1.1 s.
    rig.Run(0.9);
    EXPECT_THAT(listener.heard, ElementsAre("init ok"));
    rig.Run(0.2);
    EXPECT_THAT(listener.heard, ElementsAre("init ok", "loaded Video"));

    // A listener that loads again at once, for ever, as a retrying adapter does: one attempt per frame.
    rig.networks.Profile()[AdFormat::UnityVideo] = {AdBehaviour::NoFill, 0};
    // Replaces the recording override, so failures are counted instead of written to heard. Each
    // failure requests the next load from inside the callback; if that were answered within the
    // same frame, the frame would never end.
    struct Retrier : Listener {
        void OnUnityAdsFailedToLoad(const std::string& p, UnityAdsLoadError, const std::string&) override
        {
            ++failures;
            Advertisement::Load(p, this);
        }
        int failures = 0;
    } retrier;
    Advertisement::Load("Video", &retrier);
    // Zero latency still costs one frame per attempt: the first load fails in frame 1, its reload
    // in frame 2 and the next in frame 3.
    rig.Frames(3);
    EXPECT_EQ(retrier.failures, 3);
}

TEST(UnityAdsShow, CompletionStateFollowsWhatHappensOnScreen)
{
    struct Case {
        const char* name;
        double watch;
        std::vector<AdAction> actions;
        const char* heard;
    };
    // The video lasts 5 s, so closing at 2 s counts as skipped and at 5.1 s as completed. A reward
    // marks it completed even with no time watched, while an explicit skip stays skipped even
    // after the end. A failure is reported through the failure callback with code 2, in place of a
    // completion.
    const Case cases[] = {
        {"closed before the end", 2, {AdAction::Close}, "complete Video skipped"},
        {"closed after the end", 5.1, {AdAction::Close}, "complete Video completed"},
        {"played to the end, then closed", 0, {AdAction::Reward, AdAction::Close}, "complete Video completed"},
        {"skipped", 5.1, {AdAction::Skip}, "complete Video skipped"},
        {"completed", 0, {AdAction::Complete}, "complete Video completed"},
        {"not determined", 0, {AdAction::Unknown}, "complete Video unknown"},
        {"failed", 1, {AdAction::Fail}, "show failed Video 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdTestRig rig;
        Listener listener;
        Ready(rig, listener);
        Advertisement::Show("Video", &listener);
        // The ad is on screen as soon as Show returns, before any frame has run.
        EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::UnityVideo));
        rig.Run(c.watch);
        for (AdAction action : c.actions)
            EXPECT_EQ(rig.networks.Act(action), AdOverlay::ActResult::Done);
        rig.Frames(1);
        // The start is reported in all rows, even the failing one, because that failure happens
        // after the video is up.
        EXPECT_THAT(listener.heard, ElementsAre("start Video", c.heard));
        EXPECT_THAT(rig.networks.FormatsOnScreen(), IsEmpty());
        // Showing uses up the loaded ad whatever the outcome, so another Show needs another Load.
        EXPECT_FALSE(rig.networks.Unity().IsPlacementLoaded("Video"));
        EXPECT_EQ(listener.offUiThread, 0);
    }
}

TEST(UnityAdsShow, TheBackKeyDoesNotStopTheVideo)
{
    AdTestRig rig;
    Listener listener;
    Ready(rig, listener);
    Advertisement::Show("Video", &listener);
    // The key is refused rather than treated as a skip, so the frame below must bring no
    // completion and the video stays up.
    EXPECT_EQ(rig.networks.Act(AdAction::Back), AdOverlay::ActResult::NotApplicable);
    rig.Frames(1);
    EXPECT_THAT(listener.heard, ElementsAre("start Video"));
    EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::UnityVideo));
}

TEST(UnityAdsShow, TheVideoCountsDownToItsEndAndTheCloseControlEndsIt)
{
    AdTestRig rig;
    Listener listener;
    Ready(rig, listener);
    Advertisement::Show("Video", &listener);
    // Both labels are looked up while the ad is on screen and used only until it is closed; the
    // detail label is read again through the same pointer after the countdown.
    auto* title = rig.engine.Find("AdStandIns/TestFullScreenAd/TestAdTitle")->GetComponent<Label>();
    auto* detail = rig.engine.Find("AdStandIns/TestFullScreenAd/TestAdDetail")->GetComponent<Label>();
    EXPECT_EQ(title->Text(), "Test video: Video");
    EXPECT_EQ(detail->Text(), "Video ends in 5 s");
    rig.Run(5.1);
    EXPECT_EQ(detail->Text(), "Video complete");
    ASSERT_TRUE(rig.Tap("TestAdCloseButton"));
    EXPECT_THAT(listener.heard, ElementsAre("start Video", "complete Video completed"));
}

TEST(UnityAdsShow, FailsWhenItCannotPlay)
{
    struct Case {
        const char* name;
        bool initialise;
        bool load;
        bool fail;
        bool otherOnScreen;
        const char* heard;
    };
    // Each row breaks a single condition, and each condition has its own code: 0 without
    // initialising, 1 without a load, 2 when presenting fails and 5 when the screen is taken.
    const Case cases[] = {
        {"not initialised", false, false, false, false, "show failed Video 0"},
        {"not loaded", true, false, false, false, "show failed Video 1"},
        {"fail-present", true, true, true, false, "show failed Video 2"},
        {"another ad on screen", true, true, false, true, "show failed Video 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdTestRig rig;
        Listener listener;
        if (c.initialise)
            Advertisement::Initialize("1234", false, &listener);
        // A second placement is loaded as well, so that one ad can occupy the screen while "Video"
        // is itself ready to show.
        if (c.load) {
            Advertisement::Load("Video", &listener);
            Advertisement::Load("Other", &listener);
        }
        rig.Frames(1);
        // Shown without a listener, so its own events cannot mix with those expected for "Video".
        if (c.otherOnScreen)
            Advertisement::Show("Other", nullptr);
        // Set after loading and just before the show, which proves that the behaviour is looked up
        // again at show time and not fixed by the load.
        rig.networks.Profile()[AdFormat::UnityVideo].behaviour = c.fail ? AdBehaviour::FailPresent : AdBehaviour::Fill;
        listener.heard.clear();
        Advertisement::Show("Video", &listener);
        rig.Frames(1);
        EXPECT_THAT(listener.heard, ElementsAre(c.heard));
        // The refused show leaves the ad already on screen in place, hence one format there and
        // none in the other rows.
        EXPECT_EQ(rig.networks.FormatsOnScreen().size(), c.otherOnScreen ? 1u : 0u);
    }
}

TEST(UnityAdsBanner, LoadsShowsAndHidesAtItsPosition)
{
    AdTestRig rig;
    rig.networks.Profile()[AdFormat::UnityBanner].latency = 0.5;
    Listener listener;
    Advertisement::Initialize("1234", false, &listener);
    std::vector<std::string> heard;
    Advertisement::Banner::SetPosition(BannerPosition::BottomCenter);
    // The load callback reaches these options by reference, so they have to outlive the frames run
    // below.
    BannerOptions shown{[&] { heard.push_back("shown"); }, [&] { heard.push_back("hidden"); }, nullptr};
    Advertisement::Banner::Load("Banner_Android", {[&] {
                                                       heard.push_back("loaded");
                                                       Advertisement::Banner::Show("Banner_Android", shown);
                                                   },
                                                   [&](const std::string& m) { heard.push_back("error " + m); }});
    // Half of the 0.5 s latency: nothing may be reported yet. The next run brings the total to
    // 0.55 s.
    rig.Run(0.25);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_FALSE(rig.networks.Unity().IsBannerVisible());
    rig.Run(0.3);
    // Shown from the load callback; the show callback follows a frame later.
    EXPECT_THAT(heard, ElementsAre("loaded", "shown"));
    EXPECT_TRUE(rig.networks.Unity().IsBannerVisible());
    EXPECT_TRUE(Advertisement::Banner::IsLoaded());
    Rect world = rig.engine.Find("AdStandIns/TestBanners/TestUnityBanner")->GetComponent<RectTransform>()->WorldRect();
    // A y of 0 puts the banner on the bottom edge, and x is the gap that centring leaves on its
    // left.
    EXPECT_FLOAT_EQ(world.y, 0);
    EXPECT_FLOAT_EQ(world.x, 30);

    // A plain Hide takes the banner off the screen but keeps it loaded. Hide(true) further down
    // also discards it, after which Show has nothing to display and the banner stays invisible.
    Advertisement::Banner::Hide();
    rig.Frames(1);
    EXPECT_THAT(heard, ElementsAre("loaded", "shown", "hidden"));
    EXPECT_FALSE(rig.networks.Unity().IsBannerVisible());
    EXPECT_TRUE(Advertisement::Banner::IsLoaded());
    Advertisement::Banner::Hide(true);
    EXPECT_FALSE(Advertisement::Banner::IsLoaded());
    Advertisement::Banner::Show("Banner_Android", shown);
    EXPECT_FALSE(rig.networks.Unity().IsBannerVisible());
}

TEST(UnityAdsBanner, LoadFailuresReachTheErrorCallbackWithTheirMessage)
{
    struct Case {
        AdBehaviour behaviour;
        bool initialise;
        const char* heard;
    };
    const Case cases[] = {
        {AdBehaviour::NoFill, true, "No fill for placement Banner_Android."},
        {AdBehaviour::Error, true, "Internal error."},
        {AdBehaviour::Fill, false, "Unity Ads is not initialized."},
    };
    for (const Case& c : cases) {
        AdTestRig rig;
        rig.networks.Profile()[AdFormat::UnityBanner].behaviour = c.behaviour;
        // The last row never calls Initialize at all, unlike the load test above, where the call
        // is made and fails; both lead to the same message.
        if (c.initialise)
            Advertisement::Initialize("1234", false, nullptr);
        std::vector<std::string> heard;
        // Only the error callback is given, as none of these rows may succeed.
        Advertisement::Banner::Load("Banner_Android", {nullptr, [&](const std::string& m) { heard.push_back(m); }});
        rig.Frames(1);
        EXPECT_THAT(heard, ElementsAre(c.heard));
        EXPECT_FALSE(Advertisement::Banner::IsLoaded());
    }
}

TEST(UnityAdsMetaData, EveryRecordIsKeptAndTheLatestOfACategoryCounts)
{
    AdTestRig rig;
    MetaData gdpr("gdpr");
    gdpr.Set("consent", "false");
    Advertisement::SetMetaData(gdpr);
    MetaData privacy("privacy");
    privacy.Set("consent", "false");
    Advertisement::SetMetaData(privacy);
    // Changes the same object that was already submitted. The first record must still read
    // "false", so a submission has to keep its own copy of the entries.
    gdpr.Set("consent", "true");
    Advertisement::SetMetaData(gdpr);

    const AdRecords& records = rig.networks.Records();
    ASSERT_EQ(records.MetaData().size(), 3u);
    EXPECT_EQ(records.MetaData()[0].entries.at("consent"), "false");
    // Of the three records, the first and third are "gdpr"; the third wins, and the "privacy"
    // record between them is unaffected.
    EXPECT_EQ(records.LatestMetaData("gdpr")->entries.at("consent"), "true");
    EXPECT_EQ(records.LatestMetaData("privacy")->entries.at("consent"), "false");
    // A category that was never submitted gives null, so callers have to check before reading
    // entries.
    EXPECT_EQ(records.LatestMetaData("other"), nullptr);
}

} // namespace
} // namespace platform::unityads
