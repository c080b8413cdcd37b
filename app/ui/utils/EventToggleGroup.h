#pragma once

// Turns the toggle group on its object into one event: whenever one of its toggles is switched on,
// onActiveTogglesChanged reports the group's first toggle that is on (the off report of the one it replaced is
// ignored). It owns the list of the group's toggles: while it is enabled each listed toggle is in the group with this
// component's listener; while it is disabled they belong to no group and have no listeners. Re-subscribing removes
// every listener of a listed toggle, those of other components included, as templates keep theirs elsewhere.
// Listed toggles must outlive their listing. UI thread only.

#include "platform/base/Event.h"
#include "platform/runtime/Component.h"

#include <vector>

namespace platform {
class Toggle;
class ToggleGroup;
} // namespace platform

namespace CoreV2::UI::Utils {

class EventToggleGroup : public platform::Component {
public:
    // The toggle now on, or null when none is.
    using ToggleGroupEvent = platform::Event<platform::Toggle*>;

    void Visit(platform::Fields& f) override;

    ToggleGroupEvent onActiveTogglesChanged;

    // Lists a toggle not listed yet, then re-subscribes every listed toggle; a listed one changes nothing.
    void AddToggle(platform::Toggle& newToggle);
    // Empties the list only: the former toggles stay in the group with their listener.
    void ClearToggles();
    // Releases every listed toggle, then empties the list.
    void RemoveAllToggles();
    // The list itself; changes made through it apply at the next re-subscription.
    std::vector<platform::Toggle*>& GetToggles() { return toggles; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateToggleStates();
    void RemoveListeners();
    // `inOtherGroup`: per listed toggle, whether it belonged to another group before it was released.
    void SubscribeListeners(const std::vector<bool>& inOtherGroup);
    void HandleToggleValueChanged(bool isOn);

    std::vector<platform::Toggle*> toggles;
    platform::ToggleGroup* toggleGroup = nullptr;
};

} // namespace CoreV2::UI::Utils
