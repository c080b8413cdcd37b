#pragma once

// A tappable control: a click (press and release over it, without a drag) invokes onClick while the button is
// interactable. Its target graphic is tinted with the pressed colour while held and the disabled colour while not
// interactable.

#include "platform/base/Event.h"
#include "platform/math/Color.h"
#include "platform/runtime/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void Visit(Fields& f) override;

    Event<> onClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // A click as the event system would deliver it; nothing happens when not interactable.
    void Press();

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void UpdateLook();

    bool interactable = true;
    bool held = false;
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

} // namespace platform
