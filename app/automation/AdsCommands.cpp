#include "app/automation/AdsCommands.h"

#include "app/ads/AdsManager.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/base/Guarded.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

#include <functional>
#include <map>
#include <string>

using CoreV2::Ads::AdsManager;
using platform::ScriptCommand;
using platform::ScriptError;

namespace {

std::function<void()> Logs(const char* text)
{
    return [text] { platform::Log::Info(text); };
}

bool Flag(const ScriptCommand& c, size_t index)
{
    const std::string& value = c.Arg(index, "0 or 1");
    if (value != "0" && value != "1")
        throw ScriptError("\"" + value + "\" is not 0 or 1");
    return value == "1";
}

} // namespace

void AddAdsCommands(platform::ScriptRunner& runner, platform::Engine& engine)
{
    runner.AddCommand("ads-call", [&engine](const ScriptCommand& c) {
        c.ExpectArgs(1, 2, "ads-call OPERATION [0|1]");
        auto* ads = engine.Container().Resolve<AdsManager>();
        if (!ads)
            throw ScriptError("the scene binds no ads manager");
        using Operation = std::function<void(AdsManager&)>;
        const std::map<std::string, std::pair<size_t, Operation>> operations = {
            {"ShowAdmobInterstitial", {0, [](AdsManager& m) { m.ShowAdmobInterstitial(Logs("onFinish")); }}},
            {"LoadAdmobInterstitial",
             {1, [&c](AdsManager& m) { m.LoadAdmobInterstitial(c.args.size() < 2 || Flag(c, 1), Logs("onFinish")); }}},
            {"ShowRewardedAdsCombined",
             {0,
              [](AdsManager& m) { m.ShowRewardedAdsCombined(Logs("onResult"), Logs("onFail"), Logs("onSkipped")); }}},
            {"ShowBannerAd", {0, [](AdsManager& m) { m.ShowBannerAd(); }}},
            {"HideBannerAd", {0, [](AdsManager& m) { m.HideBannerAd(); }}},
            {"ShowAppOpenAd", {0, [](AdsManager& m) { m.ShowAppOpenAd(); }}},
            {"SetPersonalizeAdmob", {2, [&c](AdsManager& m) { m.SetIsPersonalizeAdmobAds(Flag(c, 1)); }}},
            {"SetPersonalizeUnity", {2, [&c](AdsManager& m) { m.SetIsPersonalizeUnityAds(Flag(c, 1)); }}},
        };
        auto found = operations.find(c.args[0]);
        if (found == operations.end())
            throw ScriptError("\"" + c.args[0] + "\" is not an ads manager operation");
        // 0: no argument; 1: an optional one; 2: a required one.
        size_t arity = found->second.first;
        if ((arity == 0 && c.args.size() != 1) || (arity == 2 && c.args.size() != 2))
            throw ScriptError(arity == 0 ? "usage: ads-call " + c.args[0] : "usage: ads-call " + c.args[0] + " 0|1");
        if (c.args.size() == 2)
            Flag(c, 1);
        // What the operation throws is logged, as a button's handler would log it.
        platform::RunGuarded([&] { found->second.second(*ads); });
    });
}
