// The shipped app, headless at 540x960, with the settings page on screen. A language switch: the frame in which every
// page instance that exists relabels, drawn, against a frame of the same pages drawn with unchanged text. A frame of
// the language carousel gliding from one end to the other and back, against an idle frame of the same page.

#include "app/ui/screens/LanguagePopup/SettingsPageView.h"
#include "app/ui/windows/PageConfigBuilder.h"
#include "app/ui/windows/WindowsManager.h"
#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptCommand.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/LocalizedLabel.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/text/TextCache.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>

using namespace platform;

namespace {

WindowsManager& Windows(Engine& engine)
{
    auto* windows = engine.Container().Resolve<WindowsManager>();
    if (!windows)
        throw ScriptFailure("the scene binds no windows manager");
    return *windows;
}

// Every page of the app, each shown over the previous one (those of one mod with mod 0), so that all of them exist,
// are active and are drawn.
void ShowEveryPage(Engine& engine)
{
    WindowsManager& windows = Windows(engine);
    for (PageType type : {PageType::Mods, PageType::Instruction, PageType::Privacy, PageType::WatchAds,
                          PageType::InstallResult, PageType::Saving, PageType::Settings})
        windows.ShowWindow(PageConfigBuilder(type).Build(), true);
    for (PageType type : {PageType::ModDescription, PageType::Versions, PageType::Install})
        windows.ShowWindow(PageConfigBuilder(type).AddData("id", 0).Build(), true);
    windows.ShowUniversalMessage("file_saved");
    // A second, so that the settings page's carousel has glided to the language in use and applied it.
    for (int i = 0; i < 60; ++i)
        bench::DrawnFrame(engine);
}

size_t LocalizedLabels(Engine& engine)
{
    size_t count = 0;
    for (GameObject* object : engine.Container().Resolve<UiSystem>()->ObjectsInDrawOrder())
        count += object->GetComponent<LocalizedLabel>() != nullptr;
    return count;
}

// A frame drawn whole, whether or not anything changed.
void RedrawnFrame(Engine& engine)
{
    engine.Container().Resolve<UiSystem>()->Invalidate();
    bench::DrawnFrame(engine);
}

void MeasureEveryPage(benchmark::State& state, const std::function<void(benchmark::State&, Engine&)>& measure)
{
    bench::MeasureInShippedApp(state, bench::LaunchToMainMenu, [&](benchmark::State& s, ScriptRunner&, Engine& engine) {
        ShowEveryPage(engine);
        measure(s, engine);
    });
}

void BM_LanguageSwitchFrame(benchmark::State& state)
{
    MeasureEveryPage(state, [](benchmark::State& s, Engine& engine) {
        auto& l10n = *engine.Container().Resolve<Localization>();
        auto& texts = *engine.Container().Resolve<TextCache>();
        const auto& locales = l10n.AvailableLocales();
        size_t next = 1;
        unsigned before = texts.RasterizationCount();
        for (auto _ : s) {
            l10n.SetSelectedLocale(locales[next]);
            next = (next + 1) % locales.size();
            RedrawnFrame(engine);
            benchmark::ClobberMemory();
        }
        s.counters["labels"] = static_cast<double>(LocalizedLabels(engine));
        s.counters["rasterised_per_switch"] =
            static_cast<double>(texts.RasterizationCount() - before) / static_cast<double>(s.iterations());
        s.SetItemsProcessed(s.iterations());
    });
}
BENCHMARK(BM_LanguageSwitchFrame)->Unit(benchmark::kMicrosecond);

void BM_UnchangedTextFrame(benchmark::State& state)
{
    MeasureEveryPage(state, [](benchmark::State& s, Engine& engine) {
        auto& texts = *engine.Container().Resolve<TextCache>();
        unsigned before = texts.RasterizationCount();
        for (auto _ : s) {
            RedrawnFrame(engine);
            benchmark::ClobberMemory();
        }
        if (texts.RasterizationCount() != before)
            s.SkipWithError("a frame with unchanged text rasterised text again");
        s.SetItemsProcessed(s.iterations());
    });
}
BENCHMARK(BM_UnchangedTextFrame)->Unit(benchmark::kMicrosecond);

void MeasureSettingsPage(benchmark::State& state,
                         const std::function<void(benchmark::State&, Engine&, ScrollSnap&)>& measure)
{
    bench::MeasureInShippedApp(state, bench::LaunchToMainMenu, [&](benchmark::State& s, ScriptRunner&, Engine& engine) {
        Windows(engine).ShowSettingsPopup();
        for (int i = 0; i < 3; ++i)
            bench::DrawnFrame(engine);
        auto* view = engine.FindComponent<CoreV2::UI::LanguagePopup::SettingsPageView>();
        if (!view || !view->ScrollSnap())
            throw ScriptFailure("the settings page has no language carousel");
        measure(s, engine, *view->ScrollSnap());
    });
}

void BM_CarouselGlideFrame(benchmark::State& state)
{
    MeasureSettingsPage(state, [](benchmark::State& s, Engine& engine, ScrollSnap& carousel) {
        int last = carousel.NumberOfPanels() - 1;
        int target = last;
        carousel.GoToPanel(target);
        for (auto _ : s) {
            // From one end to the other and back: every frame is a gliding one, settling on a language at each end.
            if (carousel.CenteredPanel() == target && std::abs(carousel.Displacement(target)) < 1e-3f) {
                target = last - target;
                carousel.GoToPanel(target);
            }
            bench::DrawnFrame(engine);
            benchmark::ClobberMemory();
        }
        s.SetItemsProcessed(s.iterations());
    });
}
BENCHMARK(BM_CarouselGlideFrame)->Unit(benchmark::kMicrosecond);

void BM_SettingsIdleFrame(benchmark::State& state)
{
    MeasureSettingsPage(state, [](benchmark::State& s, Engine& engine, ScrollSnap&) {
        for (auto _ : s) {
            RedrawnFrame(engine);
            benchmark::ClobberMemory();
        }
        s.SetItemsProcessed(s.iterations());
    });
}
BENCHMARK(BM_SettingsIdleFrame)->Unit(benchmark::kMicrosecond);

} // namespace
