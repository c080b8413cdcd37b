// Whole frames of the shipped app at 540x960, laid out and drawn by the software renderer, while something on the
// page moves in every frame: the description page's gallery gliding between its first two panels, and the mods
// list following a finger that drags it up and down. Each is compared with BM_UiClearOnly, a frame that only
// clears the same surface. Every measured frame must draw: one that found nothing changed would flatter the figure.

#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptCommand.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
        auto& list = RequireComponent<ScrollRect>(engine, "Mods/List");
        EventSystem& events = *engine.Container().Resolve<EventSystem>();
        Rect area = list.Owner().GetComponent<RectTransform>()->WorldRect();
        Vec2 press{area.x + area.width / 2, area.y + area.height / 2};
        // The finger goes up 240 pixels and back, 12 pixels a frame (720 pixels a second), so the list, which
        // starts at its top, scrolls by as much and back without reaching either end.
        constexpr float Step = 12, Reach = 240;
        events.PointerDown(press);
        events.PointerMove(press + Vec2{0, Step});
        bench::DrawnFrame(engine);
        float offset = Step, direction = 1;
        float lowest = list.VerticalNormalizedPosition(), highest = lowest;
        std::int64_t drawn = 0;
        for (auto _ : s) {
            if (offset + direction * Step > Reach || offset + direction * Step < 0)
                direction = -direction;
            offset += direction * Step;
            events.PointerMove(press + Vec2{0, offset});
            drawn += bench::DrawnFrame(engine);
            float position = list.VerticalNormalizedPosition();
            lowest = std::min(lowest, position);
            highest = std::max(highest, position);
        }
        events.PointerUp(press + Vec2{0, offset});
        bench::DrawnFrame(engine);
        if (highest - lowest <= 0)
            s.SkipWithError("the list did not follow the finger");
        Report(s, drawn);
    });
}
BENCHMARK(BM_ModsListDragFrame);

} // namespace
