#pragma once

// Makes its toggles act as one choice: at most one of them is on, and switching one on switches the one that was
// on off first, so its off notification comes before the new one's on notification. Unless `allowSwitchOff`, the
// group also keeps one on: the toggle that is on cannot be switched off by a click or SetIsOn, and at Start the
// first toggle is switched on when none is. Toggles join and leave by themselves (Toggle::SetGroup, and while they
// are enabled); the group holds them weakly. UI thread only.

#include "platform/base/Object.h"
#include "platform/runtime/Component.h"

#include <vector>

namespace platform {

class Toggle;

class ToggleGroup : public Component {
public:
    void Visit(Fields& f) override;

    bool allowSwitchOff = false;

    // The bookkeeping a toggle does when it joins or leaves; code that moves a toggle calls Toggle::SetGroup.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    // The registered toggles that are on, in the order they registered.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    // Switches every toggle off, even when the group does not allow switching off; with `notify` each one that was
    // on reports it.
    void SetAllTogglesOff(bool notify = true);

protected:
    void Start() override;

private:
    friend class Toggle;

    std::vector<Toggle*> Toggles() const;
    bool AnyOnExcept(const Toggle& toggle) const;
    void SwitchOffAllExcept(const Toggle& toggle, bool notify);

    std::vector<Weak<Toggle>> toggles;
};

} // namespace platform
