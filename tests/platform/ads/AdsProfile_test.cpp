#include "platform/ads/AdsProfile.h"

#include "platform/host/DeviceProfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace platform {
namespace {

TEST(AdsProfile, ReadsEveryFormatTheThreadAndTheTimingsAndKeepsWhatIsLeftOut)
{
    auto json = nlohmann::json::parse(R"({
        "admob": {"thread": "ui", "banner": {"behaviour": "nofill", "latency": 2},
                  "rewarded": {"behaviour": "fail-present", "rewardAfter": 3}, "appopen": {"behaviour": "null"}},
        "unity": {"initialize": "fail", "video": {"behaviour": "error", "latency": 0, "length": 7}}})");
    AdsProfile profile;
    ASSERT_FALSE(AdsProfile::Parse(json, "d.json", profile).has_value());
    EXPECT_EQ(profile.admobThread, CallbackThread::Ui);
    EXPECT_EQ(profile[AdFormat::AdmobBanner].behaviour, AdBehaviour::NoFill);
    EXPECT_EQ(profile[AdFormat::AdmobBanner].latency, 2);
    EXPECT_EQ(profile[AdFormat::AdmobRewarded].behaviour, AdBehaviour::FailPresent);
    EXPECT_EQ(profile[AdFormat::AdmobRewarded].latency, AdFormatProfile{}.latency);
    EXPECT_EQ(profile.rewardSeconds, 3);
    EXPECT_EQ(profile[AdFormat::AdmobAppOpen].behaviour, AdBehaviour::Null);
    EXPECT_EQ(profile[AdFormat::AdmobInterstitial].behaviour, AdBehaviour::Fill);
    EXPECT_FALSE(profile.unityInitializes);
    EXPECT_EQ(profile[AdFormat::UnityVideo].behaviour, AdBehaviour::Error);
    EXPECT_EQ(profile[AdFormat::UnityVideo].latency, 0);
    EXPECT_EQ(profile.videoSeconds, 7);
    EXPECT_EQ(profile[AdFormat::UnityBanner].behaviour, AdBehaviour::Fill);
}

TEST(AdsProfile, RefusesWhatDoesNotFitNamingWhereAndLeavesTheProfileAsItWas)
{
    struct Case {
        const char* json;
        const char* location;
        const char* message;
    };
    const Case cases[] = {
        {R"([])", "/ads", "expected an object"},
        {R"({"facebook": {}})", "/ads/facebook", "expected one of admob, unity"},
        {R"({"admob": {"thread": "main"}})", "/ads/admob/thread", "expected \"worker\", \"ui\" or \"free\""},
        {R"({"admob": {"native": {}}})", "/ads/admob/native",
         "expected one of thread, banner, interstitial, rewarded, appopen"},
        {R"({"admob": {"banner": {"behaviour": "null"}}})", "/ads/admob/banner/behaviour",
         "expected fill, nofill or error"},
        {R"({"admob": {"interstitial": {"behaviour": "maybe"}}})", "/ads/admob/interstitial/behaviour",
         "expected fill, nofill, error, fail-present or null"},
        {R"({"unity": {"video": {"behaviour": "null"}}})", "/ads/unity/video/behaviour",
         "expected fill, nofill, error or fail-present"},
        {R"({"admob": {"banner": {"latency": -1}}})", "/ads/admob/banner/latency",
         "expected seconds, a number of at least 0"},
        {R"({"admob": {"rewarded": {"rewardAfter": "soon"}}})", "/ads/admob/rewarded/rewardAfter",
         "expected seconds, a number of at least 0"},
        {R"({"admob": {"banner": {"length": 3}}})", "/ads/admob/banner/length", "expected one of behaviour, latency"},
        {R"({"unity": {"initialize": true}})", "/ads/unity/initialize", "expected \"ok\" or \"fail\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AdsProfile profile;
        profile.admobThread = CallbackThread::Ui;
        auto error = AdsProfile::Parse(nlohmann::json::parse(c.json), "d.json", profile);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->file, "d.json");
        EXPECT_EQ(error->location, c.location);
        EXPECT_EQ(error->message, c.message);
        EXPECT_EQ(profile.admobThread, CallbackThread::Ui);
        EXPECT_EQ(profile[AdFormat::AdmobBanner].behaviour, AdBehaviour::Fill);
    }
}

TEST(AdsProfile, TheDeviceProfileReadsItsAdsSection)
{
    TempDir dir;
    dir.Write("ads.json", R"({"ads": {"admob": {"interstitial": {"behaviour": "nofill", "latency": 1.5}}}})");
    dir.Write("bad.json", R"({"ads": {"unity": {"banner": {"behaviour": "fail-present"}}}})");
    DeviceProfile device;
    ASSERT_FALSE(DeviceProfile::Load((dir.Path() / "ads.json").string(), device).has_value());
    EXPECT_EQ(device.ads[AdFormat::AdmobInterstitial].behaviour, AdBehaviour::NoFill);
    EXPECT_EQ(device.ads[AdFormat::AdmobInterstitial].latency, 1.5);
    auto error = DeviceProfile::Load((dir.Path() / "bad.json").string(), device);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->location, "/ads/unity/banner/behaviour");
}

} // namespace
} // namespace platform
