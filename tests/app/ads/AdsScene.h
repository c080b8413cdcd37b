#pragma once

// The app's ads object in a headless run: the core object (so that AdsManager gets AppCore injected), the ads
// object with AdsManager and AdmobKeysSO, and both ad networks wired as the host wires them, with loads answered
// one frame after they are asked for. The first network calls back on its worker thread unless the profile says
// otherwise. Tests of screens add page templates to the windows manager and objects of their own to the scene; every
// platform and app component type can be used in them. The scene starts when this is built; AdsManager starts in the
// first frame. The log is recorded.

#include "app/ads/AdsManager.h"
#include "app/core/AppComponents.h"
#include "app/core/AppCore.h"
#include "platform/ads/AdNetworks.h"
#include "platform/host/PlatformComponents.h"
#include "platform/log/MemoryLogSink.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/support/HeadlessRun.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace apptest {

inline platform::AdsProfile QuickAdsProfile()
{
    platform::AdsProfile profile;
    for (auto& format : profile.formats)
        format.latency = 0;
    return profile;
}

struct AdsSceneOptions {
    platform::AdsProfile profile = QuickAdsProfile();
    std::string appOpenAdId = "unit/appopen";
    float popupDelay = 3;
    // Stored before the scene starts; by default a consent choice (non-personalised), since no full-screen ad shows
    // before one is stored.
    std::map<std::string, std::string> preferences = {{"IsAdmobNpa", "1"}, {"IsUnityAdsConsent", "false"}};
    // Page templates by page type name: the JSON of each prefab.
    std::map<std::string, std::string> pages;
    // JSON objects added at the end of the scene's list, comma-separated.
    std::string objects;
};

class AdsScene {
public:
    static constexpr double Frame = 1.0 / 60;

    explicit AdsScene(AdsSceneOptions options = {})
    {
        platform::Log::AddSink(log);
        networks = &run.engine.AddService(std::make_unique<platform::AdNetworks>(run.engine, options.profile));
        networks->InstallFrameStages();
        for (auto& [key, value] : options.preferences)
            run.prefs.SetString(key, value);

        std::string pages;
        for (auto& [type, prefab] : options.pages) {
            run.dir.Write("assets/prefabs/" + type + ".json", prefab);
            pages += (pages.empty() ? "" : ",") + std::string(R"({"type": ")") + type + R"(", "prefab": "prefabs/)" +
                     type + R"(.json"})";
        }
        std::string objects = options.objects.empty() ? "" : "," + options.objects;
        run.dir.Write("assets/ads.scene.json", R"({"objects": [
            {"name": "Installer", "components": [{"type": "GameInstaller", "appCore": "Core", "adsManager": "Ads"}]},
            {"name": "Core", "components": [
                {"type": "WindowsManager", "pagesRoot": "Pages", "pages": [)" +
                                                   pages + R"(]},
                {"type": "AppCore", "modDescriptions": "Catalogue"},
                {"type": "AudioSource"},
                {"type": "SoundsManager", "clickClip": "sounds/click.wav"},
                {"type": "MinecraftPlugin"}]},
            {"name": "Pages", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                              "sizeDelta": [0, 0]}, {"type": "Canvas"}]},
            {"name": "Catalogue", "components": [{"type": "ModDescriptionsSO", "data": [], "subMods": []}]},
            {"name": "Ads", "components": [
                {"type": "AdsManager", "popupDelay": )" +
                                                   std::to_string(options.popupDelay) +
                                                   R"(, "admobAppKeys": "Ads", "unityAdsId": "game-1"},
                {"type": "AdmobKeysSO", "bannerId": "unit/banner", "interstitialAdId": "unit/interstitial",
                 "rewardedAdId": "unit/rewarded", "appOpenAdId": ")" +
                                                   options.appOpenAdId + R"("}]})" + objects + "]}");
        auto registry = std::make_shared<platform::ComponentRegistry>();
        RegisterAppComponents(*registry);
        platform::RegisterPlatformComponents(*registry);
        platform::SceneLoader loader(run.engine, registry, run.AssetsRoot());
        std::vector<std::unique_ptr<platform::GameObject>> roots;
        if (auto loaded = loader.LoadScene("ads.scene.json", roots); !loaded)
            throw std::runtime_error(loaded.GetError().Message());
        run.engine.StartScene(std::move(roots));
        ads = run.engine.Container().Resolve<CoreV2::Ads::AdsManager>();
        core = run.engine.Container().Resolve<CoreV2::Core::AppCore>();
        if (!ads || !core)
            throw std::runtime_error("the ads scene did not bind its services");
    }
    ~AdsScene() { platform::Log::RemoveSink(log); }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            run.engine.RunFrame(Frame);
    }
    // Frames until the monotonic clock reaches `seconds` since the first frame.
    void RunUntil(double seconds)
    {
        while (platform::Time::Realtime() < seconds - 1e-9)
            run.engine.RunFrame(Frame);
    }
    void RunFor(double seconds) { RunUntil(platform::Time::Realtime() + seconds); }

    platform::AdOverlay::ActResult Act(platform::AdAction action)
    {
        auto result = networks->Act(action);
        Frames(1);
        return result;
    }
    std::vector<platform::AdFormat> OnScreen() const { return networks->FormatsOnScreen(); }
    size_t Requests(platform::AdFormat format) const { return networks->Records().RequestCount(format); }

    // Texts of the entries logged since the scene was built that start with `prefix`.
    std::vector<std::string> Logged(const std::string& prefix) const
    {
        std::vector<std::string> texts;
        for (auto& entry : log->EntriesFrom(0)) {
            if (entry.text.rfind(prefix, 0) == 0)
                texts.push_back(entry.text);
        }
        return texts;
    }

    HeadlessRun run;

private:
    struct ScreenSize {
        ScreenSize() { platform::Screen::Set(540, 960, {0, 0, 540, 960}); }
    } screen;

public:
    platform::UiSystem ui{run.engine};
    platform::EventSystem events{ui};
    platform::FrameStageHandle delivery =
        run.engine.AddFrameStage(platform::FrameStage::Input, [this] { events.Deliver(); });
    std::shared_ptr<platform::MemoryLogSink> log = std::make_shared<platform::MemoryLogSink>();
    platform::AdNetworks* networks = nullptr;
    CoreV2::Ads::AdsManager* ads = nullptr;
    CoreV2::Core::AppCore* core = nullptr;
};

} // namespace apptest
