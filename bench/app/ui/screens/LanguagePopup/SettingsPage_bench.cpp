// The shipped app, headless at 540x960, with the settings page on screen. A language switch: the frame in which every
// page instance that exists relabels, drawn, against a frame of the same pages drawn with unchanged text. A frame of
// the language carousel gliding from one end to the other and back, against an idle frame of the same page.

#include "app/core/AppComponents.h"
#include "app/ui/screens/LanguagePopup/SettingsPageView.h"
#include "app/ui/windows/PageConfigBuilder.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/host/PlatformComponents.h"
#include "platform/host/PlatformServices.h"
#include "platform/localization/Localization.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/text/TextCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace platform;

namespace {

constexpr double Step = 1.0 / 60;

struct ShippedApp {
    CommandLine options = [] {
        CommandLine headless;
        headless.headless = true;
        return headless;
    }();
    DeviceProfile device;
    RunFolders folders{options, MODSHELF_ASSETS_DIR, device};
    Engine engine;
    PlatformServices services = CreatePlatformServices(engine, options, device, folders);
    WindowsManager* windows = nullptr;

    ShippedApp()
    {
        Screen::Set(device.screenWidth, device.screenHeight, device.safeArea);
        auto registry = std::make_shared<ComponentRegistry>();
        RegisterPlatformComponents(*registry);
        RegisterAppComponents(*registry);
        SceneLoader loader(engine, registry, MODSHELF_ASSETS_DIR);
        std::vector<std::unique_ptr<GameObject>> roots;
        if (auto error = loader.LoadScene("scenes/main.scene.json", roots))
            throw std::runtime_error(error->Describe());
        engine.StartScene(std::move(roots));
        windows = engine.FindComponent<WindowsManager>();
        // Past the loading screen and its hand-over, where the consent page opens.
        for (int i = 0; i < 8 * 60; ++i)
            engine.RunFrame(Step);
    }

    void Frame()
    {
        engine.RunFrame(Step);
        services.ui.Render(services.renderer);
    }
    Localization& L10n() { return *engine.GetService<Localization>(); }
    TextCache& Texts() { return *engine.GetService<TextCache>(); }
};

// Every page of the app, each shown over the previous one (those of one mod with mod 0), so that all of them exist,
// are active and are drawn.
void ShowEveryPage(ShippedApp& app)
{
    for (PageType type : {PageType::Mods, PageType::Instruction, PageType::Privacy, PageType::WatchAds,
                          PageType::InstallResult, PageType::Saving, PageType::Settings})
        app.windows->ShowWindow(PageConfigBuilder(type).Build(), true);
    for (PageType type : {PageType::ModDescription, PageType::Versions, PageType::Install})
        app.windows->ShowWindow(PageConfigBuilder(type).AddData("id", 0).Build(), true);
    app.windows->ShowUniversalMessage("file_saved");
    for (int i = 0; i < 3; ++i)
        app.Frame();
}

size_t LocalizedLabels(ShippedApp& app)
{
    size_t count = 0;
    for (GameObject* object : app.services.ui.ObjectsInDrawOrder())
        count += object->GetComponent<LocalizedLabel>() != nullptr;
    return count;
}

void BM_LanguageSwitchFrame(benchmark::State& state)
{
    ShippedApp app;
    ShowEveryPage(app);
    const auto& locales = app.L10n().AvailableLocales();
    size_t next = 1;
    unsigned before = app.Texts().RasterizationCount();
    for (auto _ : state) {
        app.L10n().SetSelectedLocale(locales[next]);
        next = (next + 1) % locales.size();
        app.services.ui.Invalidate();
        app.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["labels"] = static_cast<double>(LocalizedLabels(app));
    state.counters["rasterised_per_switch"] =
        static_cast<double>(app.Texts().RasterizationCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LanguageSwitchFrame)->Unit(benchmark::kMicrosecond);

void BM_UnchangedTextFrame(benchmark::State& state)
{
    ShippedApp app;
    ShowEveryPage(app);
    unsigned before = app.Texts().RasterizationCount();
    for (auto _ : state) {
        app.services.ui.Invalidate();
        app.Frame();
        benchmark::ClobberMemory();
    }
    if (app.Texts().RasterizationCount() != before)
        state.SkipWithError("a frame with unchanged text rasterised text again");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnchangedTextFrame)->Unit(benchmark::kMicrosecond);

ScrollSnap& SettingsOnly(ShippedApp& app)
{
    app.windows->ShowSettingsPopup();
    for (int i = 0; i < 3; ++i)
        app.Frame();
    auto* view = app.engine.FindComponent<CoreV2::UI::LanguagePopup::SettingsPageView>();
    if (!view || !view->ScrollSnap())
        throw std::runtime_error("the settings page has no language carousel");
    return *view->ScrollSnap();
}

void BM_CarouselGlideFrame(benchmark::State& state)
{
    ShippedApp app;
    ScrollSnap& carousel = SettingsOnly(app);
    int last = carousel.NumberOfPanels() - 1;
    int target = last;
    carousel.GoToPanel(target);
    for (auto _ : state) {
        // From one end to the other and back: every frame is a gliding one, settling on a language at each end.
        if (carousel.CenteredPanel() == target && std::abs(carousel.Displacement(target)) < 1e-3f) {
            target = last - target;
            carousel.GoToPanel(target);
        }
        app.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CarouselGlideFrame)->Unit(benchmark::kMicrosecond);

void BM_SettingsIdleFrame(benchmark::State& state)
{
    ShippedApp app;
    SettingsOnly(app);
    for (auto _ : state) {
        app.services.ui.Invalidate();
        app.Frame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsIdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
