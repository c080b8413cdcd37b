#pragma once

// The review service wired as a host wires it: a 540x960 screen, the UI and event systems, the event system's input
// stage and then the service's. Frames advance virtual time by a fixed step; taps go through hit testing as a
// finger's would.

#include "platform/review/ReviewService.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string>

namespace platform::testing {

class ReviewTestRig {
public:
    static constexpr double Step = 1.0 / 60;

    explicit ReviewTestRig(review::ReviewProfile profile = {}) : service(engine, profile)
    {
        engine.AddFrameStage(FrameStage::Input, [this] { events.Deliver(); });
        service.InstallFrameStages();
    }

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

private:
    // The screen is set before anything measures it.
    struct ScreenSize {
        ScreenSize() { Screen::Set(540, 960, {0, 0, 540, 960}); }
    } screen;

public:
    Engine engine;
    UiSystem ui{engine};
    EventSystem events{ui};
    review::ReviewService service;
};

// A profile whose prompt stays until it is tapped.
inline review::ReviewProfile PromptUntilTapped()
{
    review::ReviewProfile profile;
    profile.promptSeconds = -1;
    return profile;
}

} // namespace platform::testing
