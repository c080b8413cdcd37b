#pragma once

// A 540x960 screen with the UI and event systems wired as a host wires them, the event system's input stage first.
// Frames advance virtual time by a fixed step; taps go through hit testing as a finger's would. Rigs for the
// platform's stand-ins add their service on top.

#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string>

namespace platform::testing {

class UiRig {
public:
    static constexpr double Step = 1.0 / 60;

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.RunFrame(Step);
    }
    // Whole frames covering `seconds` of virtual time.
    void Run(double seconds) { Frames(static_cast<int>(std::ceil(seconds / Step - 1e-9))); }

    // Taps the centre of the active object named `name`, in one frame; false when it is not active or something
    // else is on top there.
    bool Tap(const std::string& name)
    {
        ui.Layout();
        for (GameObject* object : ui.ObjectsInDrawOrder()) {
            if (object->Name() != name)
                continue;
            Rect world = object->GetComponent<RectTransform>()->WorldRect();
            Vec2 centre{world.x + world.width / 2, world.y + world.height / 2};
            for (GameObject* hit = ui.Raycast(centre); hit; hit = hit->Parent()) {
                if (hit == object) {
                    events.PointerDown(centre);
                    events.PointerUp(centre);
                    Frames(1);
                    return true;
                }
            }
            return false;
        }
        return false;
    }

    bool IsActive(const std::string& name)
    {
        for (GameObject* object : ui.ObjectsInDrawOrder()) {
            if (object->Name() == name)
                return true;
        }
        return false;
    }

private:
    // The screen is set before anything measures it.
    struct ScreenSize {
        ScreenSize() { Screen::Set(540, 960, {0, 0, 540, 960}); }
    } screen;

public:
    Engine engine;
    UiSystem ui{engine};
    EventSystem events{ui};
    FrameStageHandle delivery = engine.AddFrameStage(FrameStage::Input, [this] { events.Deliver(); });
};

} // namespace platform::testing
