#pragma once

// `ads-call OPERATION [ARG]`: runs one operation of the ads manager at once, on the UI thread between two frames,
// until the screens that call them exist. ShowAdmobInterstitial, LoadAdmobInterstitial [0|1] (withShow, 1 when
// left out), ShowRewardedAdsCombined, ShowBannerAd, HideBannerAd, ShowAppOpenAd; their callbacks write "onFinish",
// "onResult", "onFail" or "onSkipped" to the log as information entries. SetPersonalizeAdmob 0|1 and
// SetPersonalizeUnity 0|1 run the two consent setters.

namespace platform {
class Engine;
class ScriptRunner;
} // namespace platform

void AddAdsCommands(platform::ScriptRunner& runner, platform::Engine& engine);
