#include "platform/ads/AdsProfile.h"

#include "platform/host/DeviceProfile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <random>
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
    ASSERT_TRUE(AdsProfile::Parse(json, "d.json", profile));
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
        {R"({"facebook": {}})", "/ads/facebook", "expected one of seed, admob, unity"},
        {R"({"seed": -1})", "/ads/seed", "expected a whole number from 0 to 4294967295"},
        {R"({"admob": {"interstitial": {"fillRate": 1.5}}})", "/ads/admob/interstitial/fillRate",
         "expected a rate, a number from 0 to 1"},
        {R"({"unity": {"video": {"failureRate": "often"}}})", "/ads/unity/video/failureRate",
         "expected a rate, a number from 0 to 1"},
        {R"({"admob": {"appopen": {"latency": [3, 1]}}})", "/ads/admob/appopen/latency",
         "expected a range whose max is not below its min"},
        {R"({"admob": {"appopen": {"latency": [1]}}})", "/ads/admob/appopen/latency",
         "expected seconds, or a range of two: [min, max]"},
        {R"({"admob": {"appopen": {"latency": [1, -2]}}})", "/ads/admob/appopen/latency/1",
         "expected seconds, a number from 0 to 86400"},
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
         "expected seconds, a number from 0 to 86400"},
        {R"({"admob": {"rewarded": {"rewardAfter": "soon"}}})", "/ads/admob/rewarded/rewardAfter",
         "expected seconds, a number from 0 to 86400"},
        // Counted down on screen in whole seconds, which a longer time would overflow.
        {R"({"unity": {"video": {"length": 1e300}}})", "/ads/unity/video/length",
         "expected seconds, a number from 0 to 86400"},
        {R"({"admob": {"banner": {"length": 3}}})", "/ads/admob/banner/length",
         "expected one of behaviour, latency, fillRate, failureRate"},
        {R"({"unity": {"initialize": true}})", "/ads/unity/initialize", "expected \"ok\" or \"fail\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AdsProfile profile;
        profile.admobThread = CallbackThread::Ui;
        Status parsed = AdsProfile::Parse(nlohmann::json::parse(c.json), "d.json", profile);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.GetError().where, "d.json: " + std::string(c.location));
        EXPECT_EQ(parsed.GetError().cause, c.message);
        EXPECT_EQ(profile.admobThread, CallbackThread::Ui);
        EXPECT_EQ(profile[AdFormat::AdmobBanner].behaviour, AdBehaviour::Fill);
    }
}

TEST(AdsProfile, AFlakyNetworkDrawsFailuresNoFillsAndLatenciesFromItsSeed)
{
    auto json = nlohmann::json::parse(R"({"seed": 7, "admob": {"interstitial": {
        "behaviour": "fill", "latency": [0.5, 2], "fillRate": 0.5, "failureRate": 0.2}}})");
    AdsProfile profile;
    ASSERT_TRUE(AdsProfile::Parse(json, "d.json", profile));
    EXPECT_EQ(profile.seed, 7u);
    const AdFormatProfile& flaky = profile[AdFormat::AdmobInterstitial];
    std::mt19937 random(profile.seed);
    std::mt19937 again(profile.seed);
    std::map<AdBehaviour, int> counts;
    constexpr int Draws = 10000;
    for (int i = 0; i < Draws; ++i) {
        auto load = flaky.Draw(random);
        ++counts[load.behaviour];
        EXPECT_GE(load.latency, 0.5);
        EXPECT_LE(load.latency, 2);
        auto repeated = flaky.Draw(again);
        ASSERT_EQ(repeated.behaviour, load.behaviour);
        ASSERT_EQ(repeated.latency, load.latency);
    }
    // 20 % errors; of the rest, half find no ad.
    EXPECT_NEAR(counts[AdBehaviour::Error] / double(Draws), 0.2, 0.02);
    EXPECT_NEAR(counts[AdBehaviour::NoFill] / double(Draws), 0.4, 0.02);
    EXPECT_NEAR(counts[AdBehaviour::Fill] / double(Draws), 0.4, 0.02);
    // A steady format draws nothing and keeps its behaviour and latency.
    AdFormatProfile steady;
    steady.behaviour = AdBehaviour::NoFill;
    steady.latency = 1.5;
    std::mt19937 untouched(1);
    auto load = steady.Draw(untouched);
    EXPECT_EQ(load.behaviour, AdBehaviour::NoFill);
    EXPECT_EQ(load.latency, 1.5);
    EXPECT_EQ(untouched, std::mt19937(1));
}

TEST(AdsProfile, TheShippedFlakyNetworkProfileLoads)
{
    DeviceProfile device;
    ASSERT_TRUE(DeviceProfile::Load(std::string(MODSHELF_ASSETS_DIR) + "/device/flaky-network.json", device));
    for (AdFormat format : AllAdFormats) {
        EXPECT_LT(device.ads[format].fillRate, 1) << ToString(format);
        EXPECT_GT(device.ads[format].latencyMax, device.ads[format].latency) << ToString(format);
    }
}

TEST(AdsProfile, TheDeviceProfileReadsItsAdsSection)
{
    TempDir dir;
    dir.Write("ads.json", R"({"ads": {"admob": {"interstitial": {"behaviour": "nofill", "latency": 1.5}}}})");
    dir.Write("bad.json", R"({"ads": {"unity": {"banner": {"behaviour": "fail-present"}}}})");
    DeviceProfile device;
    ASSERT_TRUE(DeviceProfile::Load((dir.Path() / "ads.json").string(), device));
    EXPECT_EQ(device.ads[AdFormat::AdmobInterstitial].behaviour, AdBehaviour::NoFill);
    EXPECT_EQ(device.ads[AdFormat::AdmobInterstitial].latency, 1.5);
    Status loaded = DeviceProfile::Load((dir.Path() / "bad.json").string(), device);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.GetError().where, (dir.Path() / "bad.json").string() + ": /ads/unity/banner/behaviour");
}

} // namespace
} // namespace platform
