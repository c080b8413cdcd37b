#pragma once

// The ad networks wired as a host wires them: a 540x960 screen, the UI and event systems, the event system's input
// stage and then the networks' frame stages. Frames advance virtual time by a fixed step; taps go through hit
// testing as a finger's would.

#include "platform/ads/AdNetworks.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <string>

namespace platform::testing {

inline AdsProfile QuickAds()
{
    AdsProfile profile;
    for (auto& format : profile.formats)
        format.latency = 0;
    return profile;
}

class AdTestRig {
public:
    static constexpr double Step = 1.0 / 60;

    explicit AdTestRig(AdsProfile profile = QuickAds()) : networks(engine, std::move(profile))
    {
        engine.AddFrameStage(FrameStage::Input, [this] { events.Deliver(); });
        networks.InstallFrameStages();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.RunFrame(Step);
    }
    // Whole frames covering `seconds` of virtual time.
    void Run(double seconds) { Frames(static_cast<int>(std::ceil(seconds / Step - 1e-9))); }

    // Taps the centre of the active object named `name`, in one frame; false when something else is on top there.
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
    AdNetworks networks;
};

} // namespace platform::testing
