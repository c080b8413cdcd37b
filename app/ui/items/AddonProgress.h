#pragma once

// A bar that follows the install being prepared on the background worker (MinecraftPlugin::Preparing): its fill
// spans the share of the work done. With a panel, the panel shows only once a preparation has run for `showAfter`
// seconds, so an add-on that is ready within a few frames shows nothing; without one the bar is always there,
// empty before a preparation starts and full once it has ended. UI thread only.

#include "platform/runtime/Component.h"

class MinecraftPlugin;

namespace platform {
class GameObject;
class RectTransform;
} // namespace platform

namespace CoreV2::UI::Items {

class AddonProgress : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ShowShare(float share);

    MinecraftPlugin* bridge = nullptr;
    platform::RectTransform* fill = nullptr;
    platform::GameObject* panel = nullptr;
    float showAfter = 0.25f;
    // Whether a preparation ran since the object was enabled, and for how long the current one has.
    bool prepared = false;
    float running = 0;
};

} // namespace CoreV2::UI::Items
