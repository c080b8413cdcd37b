#include "platform/automation/AdCommands.h"

#include "platform/ads/admob/AppStateEventNotifier.h"
#include "platform/ads/admob/BannerView.h"
#include "platform/ads/admob/InterstitialAd.h"
#include "platform/ads/admob/RewardedAd.h"
#include "platform/ads/unity/Advertisement.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/log/Log.h"
#include "tests/platform/ads/AdTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace platform {
namespace {

// The commands as the host adds them, with hooks standing in for the app: "load-banner ARGS" and
// "load-interstitial ARGS" load with ARGS as KEY=VALUE extras, "load-rewarded" loads and logs the outcome,
// "show-rewarded" shows and logs the reward and the close, "meta CATEGORY KEY VALUE" passes a record.
class AdScript {
public:
    // The sink must be registered with the global Log before a script runs, because the hooks
    // report through Log and the runner searches this same sink. The destructor takes it out again
    // so that entries of one AdScript do not reach the next.
    AdScript()
    {
        Log::AddSink(log);
        AddAdCommands(runner, rig.networks);
        AddAppStateCommands(runner, rig.networks);
        runner.AddCommand("load-banner", [this](const ScriptCommand& c) {
            // A second load-banner builds a new view and drops the old one, while the count of
            // requests goes on: two loads satisfy "expect ad-requests admob.banner 2".
            banner = std::make_unique<admob::BannerView>("ca-banner", admob::AdSize::Banner, admob::AdPosition::Bottom);
            banner->LoadAd(Request(c));
        });
        runner.AddCommand("load-interstitial", [this](const ScriptCommand& c) {
            admob::InterstitialAd::Load("ca-interstitial", Request(c), nullptr);
        });
        runner.AddCommand("load-rewarded", [this](const ScriptCommand&) {
            admob::RewardedAd::Load("ca-rewarded", {}, [this](auto ad, auto error) {
                // The ad is looked at first, then the error; "rewarded null" is logged only if the
                // callback brings neither.
                Log::Info(ad ? "rewarded loaded" : error ? "rewarded failed " + error->GetMessage() : "rewarded null");
                rewarded = ad;
            });
        });
        // Needs a load-rewarded that has already succeeded, since the ad is used without a check.
        // The close listener is added before Show so that it is in place whenever the close comes.
        runner.AddCommand("show-rewarded", [this](const ScriptCommand&) {
            rewarded->OnAdFullScreenContentClosed.AddListener([] { Log::Info("rewarded closed"); });
            rewarded->Show([](admob::Reward) { Log::Info("reward earned"); });
        });
        runner.AddCommand("meta", [](const ScriptCommand& c) {
            unityads::MetaData record(c.Arg(0, "CATEGORY"));
            record.Set(c.Arg(1, "KEY"), c.Arg(2, "VALUE"));
            unityads::Advertisement::SetMetaData(record);
        });
    }
    ~AdScript() { Log::RemoveSink(log); }
    // The hooks capture this, so a copy would carry commands that still act on the first object.
    AdScript(const AdScript&) = delete;
    AdScript& operator=(const AdScript&) = delete;

    static admob::AdRequest Request(const ScriptCommand& c)
    {
        admob::AdRequest request;
        // Splits each word at its first "=": "npa=1" becomes the key "npa" with the value "1".
        for (auto& word : c.args)
            request.AddExtra(word.substr(0, word.find('=')), word.substr(word.find('=') + 1));
        return request;
    }

    // Clears only the error text; the networks, the log and any loaded ads carry over to a second
    // Run on the same object. The name "t.script" is what prefixes the expected messages.
    int Run(const std::string& script)
    {
        errors.str("");
        return runner.RunText(script, "t.script");
    }

    // Declaration order matters: the runner is built from the rig's engine, the log and both
    // streams, so they come before it. The ads come last and are therefore destroyed first, while
    // the rig still exists.
    platform::testing::AdTestRig rig;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    std::ostringstream out;
    std::ostringstream errors;
    ScriptRunner runner{rig.engine, log, out, errors};
    std::unique_ptr<admob::BannerView> banner;
    std::shared_ptr<admob::RewardedAd> rewarded;
};

TEST(AdCommands, ExitStatusAndTheLineThatStopped)
{
    struct Case {
        const char* script;
        int status;
        const char* error;
    };
    // In the expectations "npa=1" asks for that value, "!npa" asks that the key be absent, and "-"
    // stands for no ad shown. Request and metadata checks look at the latest entry: after gdpr
    // consent goes from false to true, "consent=true" holds, while the privacy record keeps its
    // own false.
    const Case cases[] = {
        {"load-banner npa=1\nexpect ad-request admob.banner npa=1\nexpect ad-requests admob.banner 1\n", 0, ""},
        {"load-banner npa=1\nexpect ad-request admob.banner npa=0\n", 1,
         "t.script:2: expect ad-request failed: the latest admob.banner request (ca-banner) carries npa=1, not "
         "npa=0\n"},
        {"load-banner npa=0\nload-banner npa=1\nexpect ad-request admob.banner npa=1 !x\nexpect ad-requests "
         "admob.banner 2\n",
         0, ""},
        {"load-interstitial\nexpect ad-request admob.interstitial !npa\n", 0, ""},
        {"load-interstitial npa=1\nexpect ad-request admob.interstitial !npa\n", 1,
         "t.script:2: expect ad-request failed: the latest admob.interstitial request carries npa=1\n"},
        {"expect ad-request admob.rewarded\n", 1,
         "t.script:1: expect ad-request failed: no admob.rewarded request yet\n"},
        {"expect ad-requests admob.rewarded 1\n", 1,
         "t.script:1: expect ad-requests failed: 0 admob.rewarded requests so far, not 1\n"},
        {"expect ad-request admob.native\n", 2,
         "t.script:1: expect ad-request: no ad format \"admob.native\": admob.banner, admob.interstitial, "
         "admob.rewarded, "
         "admob.appopen, unity.video or unity.banner\n"},
        {"meta gdpr consent false\nmeta privacy consent false\nmeta gdpr consent true\nexpect metadata gdpr "
         "consent=true\n"
         "expect metadata privacy consent=false\n",
         0, ""},
        {"meta gdpr consent false\nexpect metadata gdpr consent=true\n", 1,
         "t.script:2: expect metadata failed: the latest gdpr record has consent=false, not consent=true\n"},
        {"expect metadata privacy consent=true\n", 1,
         "t.script:1: expect metadata failed: no metadata record of category privacy yet\n"},
        {"expect metadata privacy consent\n", 2, "t.script:1: expect metadata: expected KEY=VALUE, not \"consent\"\n"},
        {"ads admob.banner null\n", 2, "t.script:1: ads: admob.banner takes fill, nofill or error, not \"null\"\n"},
        {"ads unity.video sometimes\n", 2,
         "t.script:1: ads: unity.video takes fill, nofill, error or fail-present, not \"sometimes\"\n"},
        {"ads admob.banner fill -1\n", 2, "t.script:1: ads: the latency must not be negative\n"},
        {"ads admob.thread main\n", 2,
         "t.script:1: ads: the first network's callbacks run on \"worker\", \"ui\" or \"free\", not \"main\"\n"},
        {"ad close\n", 1, "t.script:1: ad failed: no full-screen ad is on screen\n"},
        {"ad dismiss\n", 2,
         "t.script:1: ad: no ad action \"dismiss\": close, reward, skip, complete, fail, unknown or back\n"},
        {"app sideways\n", 2, "t.script:1: app: the app goes to the background or the foreground, not \"sideways\"\n"},
        {"expect ads-shown -\nload-banner\nframes 1\nexpect ads-shown admob.banner\n", 0, ""},
        {"expect ads-shown admob.banner\n", 1,
         "t.script:1: expect ads-shown failed: the ads shown are -, not admob.banner\n"},
    };
    for (const Case& c : cases) {
        // A new AdScript for each case keeps requests, metadata and network settings apart; the
        // cases that expect "no admob.rewarded request yet" or "no metadata record" depend on it.
        AdScript s;
        EXPECT_EQ(s.Run(c.script), c.status) << c.script;
        EXPECT_EQ(s.errors.str(), c.error) << c.script;
    }
}

TEST(AdCommands, BehaviourLatencyAndActionsDriveARewardedAd)
{
    AdScript s;
    const char* script = R"(
ads admob.rewarded nofill 0.5
load-rewarded
wait 0.4
expect no-log rewarded
wait 0.2
expect log [info] rewarded failed No fill.
ads admob.rewarded fill 0
load-rewarded
frames 1
expect log rewarded loaded
show-rewarded
expect ads-shown admob.rewarded
ad reward
expect log reward earned
expect no-log rewarded closed
ad close
expect log rewarded closed
expect ads-shown -
ad close
)";
    EXPECT_EQ(s.Run(script), 1);
    EXPECT_EQ(s.errors.str(), "t.script:20: ad failed: no full-screen ad is on screen\n");
}

TEST(AdCommands, AppStateAndTheCallbackThreadCanBeSet)
{
    AdScript s;
    // The listener captures nothing, so it does not depend on the lifetime of any object in this
    // test.
    admob::AppStateEventNotifier::AppStateChanged().AddListener(
        [](admob::AppState state) { Log::Info(std::string("state ") + std::string(ToString(state))); });
    EXPECT_EQ(s.Run("ads admob.thread ui\napp background\nexpect log state Background\napp foreground\n"
                    "expect log state Foreground\n"),
              0)
        << s.errors.str();
    EXPECT_EQ(s.rig.networks.Profile().admobThread, CallbackThread::Ui);
    // The number after the behaviour is the latency, checked below as 2. The settings made by the
    // previous Run are still in force, since both scripts share one rig.
    EXPECT_EQ(s.Run("ads unity.init fail\nads unity.video error 2\n"), 0) << s.errors.str();
    EXPECT_FALSE(s.rig.networks.Profile().unityInitializes);
    EXPECT_EQ(s.rig.networks.Profile()[AdFormat::UnityVideo].latency, 2);
}

} // namespace
} // namespace platform
