#include "platform/ui/Toggle.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace platform {

void Toggle::Visit(Fields& f)
{
    f.Field("isOn", isOn);
    f.Field("interactable", interactable);
    f.Field("graphic", graphic);
    // Held weakly, as the group's object may be destroyed first.
    f.Field("group", group);
}

void Toggle::Awake() { ShowGraphic(); }

void Toggle::OnEnable()
{
    ToggleGroup* joined = group.Get();
    if (!joined)
        return;
    joined->RegisterToggle(*this);
    if (isOn)
        joined->SwitchOffAllExcept(*this, true);
}

void Toggle::OnDisable()
{
    if (ToggleGroup* joined = group.Get())
        joined->UnregisterToggle(*this);
}

ToggleGroup* Toggle::RegisteredGroup() const
{
    return Owner().IsLive() && IsActiveAndEnabled() ? group.Get() : nullptr;
}

void Toggle::SetGroup(ToggleGroup* value)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (group.Get() == value)
        return;
    if (ToggleGroup* old = RegisteredGroup())
        old->UnregisterToggle(*this);
    group = value;
    if (ToggleGroup* joined = RegisteredGroup()) {
        joined->RegisterToggle(*this);
        if (isOn)
            joined->SwitchOffAllExcept(*this, true);
    }
}

void Toggle::SetGraphic(Graphic* value)
{
    graphic = value;
    ShowGraphic();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }

void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (isOn == value)
        return;
    ToggleGroup* joined = RegisteredGroup();
    if (joined && !value && !joined->allowSwitchOff && !joined->AnyOnExcept(*this))
        return;
    if (!joined || !value) {
        Apply(value, notify);
        return;
    }
    // On first, so that the group never reads as all off while the others report going off.
    isOn = true;
    ShowGraphic();
    joined->SwitchOffAllExcept(*this, notify);
    // A listener of the others may already have switched this one off again; then there is no on to report.
    if (notify && isOn)
        onValueChanged.Invoke(true);
}

void Toggle::Apply(bool value, bool notify)
{
    if (isOn == value)
        return;
    isOn = value;
    ShowGraphic();
    if (notify)
        onValueChanged.Invoke(isOn);
}

void Toggle::ShowGraphic()
{
    if (graphic)
        graphic->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (interactable && IsActiveAndEnabled())
        SetIsOn(!isOn);
}

} // namespace platform
