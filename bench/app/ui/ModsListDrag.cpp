/*
 * Times a drag on the mods list by sending pointer events and drawing a frame after each. The
 * press and the first move happen before the timed loop and the release after it, so only steady
 * dragging is measured. List positions and drawn frames are gathered on the way and judged at the
 * end.
 */
#include "bench/app/ui/ModsListDrag.h"

#include "bench/app/ShippedApp.h"
#include "platform/automation/ScriptCommand.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cstdint>

namespace bench {

using namespace platform;

void DragModsListFrames(benchmark::State& state, Engine& engine)
{
    GameObject* object = FindActive(engine, "Mods/List");
    auto* list = object ? object->GetComponent<ScrollRect>() : nullptr;
    if (!list)
        throw ScriptFailure("no active Mods/List to measure");
    EventSystem& events = *engine.Container().Resolve<EventSystem>();
    Rect area = list->Owner().GetComponent<RectTransform>()->WorldRect();
    Vec2 press{area.x + area.width / 2, area.y + area.height / 2};
    // The finger goes up 240 pixels and back, 12 pixels a frame (720 pixels a second), so the list, which starts at
    // its top, scrolls by as much and back without reaching either end.
    constexpr float Step = 12, Reach = 240;
    events.PointerDown(press);
    events.PointerMove(press + Vec2{0, Step});
    DrawnFrame(engine);
    // Matches the move already sent, so the first timed move is a full step too.
    float offset = Step, direction = 1;
    float lowest = list->VerticalNormalizedPosition(), highest = lowest;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        // Turns before leaving 0 to 240: after 240 comes 228, after 0 comes 12. The finger thus
        // moves in every iteration and repeats its path every 40.
        if (offset + direction * Step > Reach || offset + direction * Step < 0)
            direction = -direction;
        offset += direction * Step;
        events.PointerMove(press + Vec2{0, offset});
        drawn += DrawnFrame(engine);
        float position = list->VerticalNormalizedPosition();
        lowest = std::min(lowest, position);
        highest = std::max(highest, position);
    }
    events.PointerUp(press + Vec2{0, offset});
    DrawnFrame(engine);
    if (highest - lowest <= 0)
        state.SkipWithError("the list did not follow the finger");
    else if (drawn != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("a frame drew nothing: the page did not move");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

} // namespace bench
