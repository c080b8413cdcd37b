// Whole frames of the shipped app at 540x960, laid out and drawn by the software renderer, while something on the
// page moves in every frame: the description page's gallery gliding between its first two panels, and the mods
// list following a finger that drags it up and down. Each is compared with BM_UiClearOnly, a frame that only
// clears the same surface. Every measured frame must draw: one that found nothing changed would flatter the figure.

#include "bench/app/ShippedApp.h"
#include "bench/app/ui/ModsListDrag.h"
#include "platform/automation/ScriptCommand.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/ScrollSnap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

using namespace platform;

namespace {

template <class T>
T& RequireComponent(Engine& engine, const std::string& path)
{
    GameObject* object = bench::FindActive(engine, path);
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component)
        throw ScriptFailure("no active " + path + " to measure");
    return *component;
}

void Report(benchmark::State& state, std::int64_t drawn)
{
    if (drawn != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a frame drew nothing: the page did not move");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_GalleryGlideFrame(benchmark::State& state)
{
    const std::string script = std::string(bench::LaunchToMainMenu) + "tap MainMenu/ModsButton\n"
                                                                      "tap ModItem0/DescriptionButton\n"
                                                                      "frames 2\n"
                                                                      "draw\n";
    bench::MeasureInShippedApp(state, script, [](benchmark::State& s, ScriptRunner&, Engine& engine) {
        auto& gallery = RequireComponent<ScrollSnap>(engine, "ModDescription/ContentScroll/Body/Gallery");
        if (gallery.NumberOfPanels() < 2)
            throw ScriptFailure("the gallery has fewer than two panels");
        // A glide covers a sixth of the way left in each frame; turning back every 12 frames keeps it under way
        // (a tenth of the way still to go), as a tap on the other dot would.
        constexpr int FramesPerGlide = 12;
        int target = 0;
        int frame = 0;
        std::int64_t drawn = 0;
        for (auto _ : s) {
            if (frame++ % FramesPerGlide == 0) {
                target = 1 - target;
                gallery.GoToPanel(target);
            }
            drawn += bench::DrawnFrame(engine);
        }
        Report(s, drawn);
    });
}
BENCHMARK(BM_GalleryGlideFrame);

void BM_ModsListDragFrame(benchmark::State& state)
{
    const std::string script = std::string(bench::LaunchToMainMenu) + "tap MainMenu/ModsButton\n"
                                                                      "frames 2\n"
                                                                      "draw\n";
    bench::MeasureInShippedApp(state, script, [](benchmark::State& s, ScriptRunner&, Engine& engine) {
        bench::DragModsListFrames(s, engine);
    });
}
BENCHMARK(BM_ModsListDragFrame);

} // namespace
