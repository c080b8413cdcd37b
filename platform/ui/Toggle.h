#pragma once

// A control that is on or off. A click flips it while it is interactable; SetIsOn changes it from code. Both report
// each change through onValueChanged, SetIsOnWithoutNotify changes it silently. `graphic` (a checkmark, say) is
// enabled only while the toggle is on. In a ToggleGroup the group's rules apply (ToggleGroup.h) while the toggle is
// active and enabled: that is when it is registered there. UI thread only.

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/runtime/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {

class Graphic;
class ToggleGroup;

class Toggle : public Component, public IPointerClickHandler {
public:
    void Visit(Fields& f) override;

    Event<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }

    Graphic* GetGraphic() const { return graphic; }
    void SetGraphic(Graphic* value);

    ToggleGroup* Group() const { return group.Get(); }
    // Leaves the old group and joins the new one (null for none); joining while on switches the group's other
    // toggles off.
    void SetGroup(ToggleGroup* value);

    void OnPointerClick(const PointerEventData&) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    // The group whose rules apply now: set, alive, and this toggle in the scene, active and enabled.
    ToggleGroup* RegisteredGroup() const;
    void Set(bool value, bool notify);
    // Changes the value, bypassing the group's rules; the group calls it to switch its members off.
    void Apply(bool value, bool notify);
    void ShowGraphic();

    bool isOn = false;
    bool interactable = true;
    Graphic* graphic = nullptr;
    Weak<ToggleGroup> group;
};

} // namespace platform
