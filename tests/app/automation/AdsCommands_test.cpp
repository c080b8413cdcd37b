/*
 * Runs small automation scripts against a whole ads scene and compares the status each one
 * returns. The scripts call the ads manager through ads-call, let frames pass, and then use expect
 * lines to look at the requests, the consent metadata and the callbacks written to the log. The
 * checks therefore sit mostly in the script texts, and the C++ code only builds the scene and
 * compares the status.
 */
#include "app/automation/AdsCommands.h"

#include "platform/automation/AdCommands.h"
#include "platform/automation/ScriptRunner.h"
#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct Case {
    const char* name;
    const char* script;
    // 0 for a script whose lines all pass, 2 for one with an unknown operation or a bad argument.
    int status;
};

TEST(AdsCommands, CallTheManagerAndLogTheCallbacks)
{
    const Case cases[] = {
        {"first launch: private requests, then the AdMob choice applies to the next banner", R"(
wait 1
expect ad-request admob.interstitial npa=1
expect ad-request admob.rewarded npa=1
expect metadata gdpr consent=false
expect metadata privacy consent=false
ads-call SetPersonalizeAdmob 1
ads-call ShowBannerAd
frames 3
expect ad-request admob.banner npa=0
ads-call SetPersonalizeUnity 1
expect metadata privacy consent=true
)",
         0},
        {"interstitial too early: onFinish at once",
         "wait 1\nads-call ShowAdmobInterstitial\nexpect log [info] onFinish\n", 0},
        {"rewarded watched and closed",
         "wait 2\nads-call ShowRewardedAdsCombined\nframes 2\nad reward\nad close\n"
         "frames 2\nexpect log [info] onResult\nexpect no-log onFail\n",
         0},
        {"rewarded with nothing ready",
         "ads admob.rewarded nofill\nads unity.video nofill\nwait 2\n"
         "ads-call ShowRewardedAdsCombined\nexpect log [info] onFail\n",
         0},
        {"loader finding an ad loaded at its first check",
         "wait 1\nads-call LoadAdmobInterstitial 0\n"
         "expect log [info] onFinish\n",
         0},
        {"unknown operation", "ads-call ShowEverything\n", 2},
        {"consent setter without its value", "ads-call SetPersonalizeAdmob\n", 2},
        {"flag other than 0 or 1", "ads-call SetPersonalizeUnity yes\n", 2},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that consent set by one script does not reach the next.
        apptest::AdsScene scene;
        std::ostringstream out;
        std::ostringstream errors;
        platform::ScriptRunner runner(scene.run.engine, scene.log, out, errors);
        // The two registrations differ by one letter: this one takes the simulated networks, the
        // next one the engine. Both must come before RunText.
        platform::AddAdCommands(runner, *scene.networks);
        AddAdsCommands(runner, scene.run.engine);
        EXPECT_EQ(runner.RunText(c.script, "ads.script"), c.status) << c.name << ": " << errors.str();
    }
}

} // namespace
