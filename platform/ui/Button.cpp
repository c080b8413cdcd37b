/*
 * Turns pointer events into a tint and a click. The handlers, OnDisable and SetInteractable change
 * a flag and then call UpdateLook, which works out the tint afresh from both flags. Press alone
 * decides whether a click counts.
 */
#include "platform/ui/Button.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Button::Visit(Fields& f)
{
    f.Field("interactable", interactable);
    f.Field("targetGraphic", targetGraphic);
    f.Field("normalColor", normalColor);
    f.Field("pressedColor", pressedColor);
    f.Field("disabledColor", disabledColor);
}

void Button::Awake()
{
    // A graphic set through the fields wins over one found on the button's own object.
    if (!targetGraphic)
        targetGraphic = Owner().GetComponent<Graphic>();
    UpdateLook();
}

void Button::OnDisable()
{
    // The event system skips disabled handlers, so the release of a press cut short here would not
    // arrive to clear this.
    held = false;
    UpdateLook();
}

void Button::SetInteractable(bool value)
{
    if (interactable == value)
        return;
    interactable = value;
    UpdateLook();
}

void Button::UpdateLook()
{
    if (!targetGraphic)
        return;
    targetGraphic->SetTint(!interactable ? disabledColor : held ? pressedColor : normalColor);
}

void Button::Press()
{
    if (interactable && IsActiveAndEnabled())
        onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&)
{
    held = true;
    UpdateLook();
}

void Button::OnPointerUp(const PointerEventData&)
{
    held = false;
    UpdateLook();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

} // namespace platform
