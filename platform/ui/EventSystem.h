#pragma once

// Routes pointer and key input to the UI. Input is queued (from the window, or from scripts) and delivered in the
// next frame's input stage, in order: a press goes to the topmost graphic under it (UiSystem::Raycast) and from
// there to the nearest handler; moving further than the drag threshold turns the press into a drag of the nearest
// drag handler; a release without a drag over the same click handler is a click. A press belongs to the screen it
// was made on: one queued before the scene's tree changed (an earlier event of the same batch showed a page, say)
// is dropped with the rest of its gesture, since what it lands on now is not what the finger touched. With the
// double-tap guard on (a window's real finger), so is a press near a click that changed the screen and soon after
// it: the second tap of a double tap, meant for what was there before. Text and editing keys go to the component
// that has the focus (TextInputHandler.h), in the same order; a press on anything but that component or its
// children ends the focus, and so does the back key, which it then takes: a page under an open field stays. UI
// thread only.

#include "platform/base/Object.h"
#include "platform/math/Vec2.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/TextInputHandler.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

namespace platform {

class Component;
class GameObject;
class UiSystem;

class EventSystem {
public:
    explicit EventSystem(UiSystem& ui);

    // Screen pixels, y up.
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void Scroll(Vec2 position, Vec2 steps);
    void KeyDown(Key key);
    // Committed text, an input method's composition, an editing key: for the focused component.
    void TextInput(std::string text);
    void TextComposition(std::string text);
    void EditKeyDown(EditKey key);

    // `handler`, a component implementing ITextInputHandler, takes the focus from whoever has it; each of them
    // hears of it at once.
    void Focus(Component& handler);
    // Ends the focus, if any: its holder hears OnFocusLost.
    void EndFocus();
    Component* Focused() const { return focused.Get(); }

    // Presses within `seconds` (on Time::Realtime) of a click that changed the screen and within DoubleTapSlop
    // pixels of it are dropped; 0, the default, turns the guard off (scripts tap deliberately, frame by frame).
    void SetDoubleTapGuard(double seconds) { doubleTapSeconds = seconds; }
    static constexpr float DoubleTapSlop = 48;

    // The frame's input stage.
    void Deliver();

    // The press going on, if it started on `object` or below it, clicks nothing when released: what it touched there
    // is gone (a recycled list entry now shows another). Its release and any drag still reach their handlers.
    void ForgetClickIn(const GameObject& object);

    static constexpr float DragThreshold = 10;

private:
    enum class Kind { Down, Move, Up, Scroll, Key, Text, Composition, Edit };
    struct Event {
        Kind kind;
        Vec2 position;
        Vec2 steps;
        Key key = Key::Back;
        EditKey edit = EditKey::Backspace;
        std::string text{};
        // The scene's tree changes when the event was queued: what was on screen then.
        std::uint64_t seen = 0;
    };
    void Queue(Event e);
    bool IsSecondTapOfAChange(Vec2 position) const;
    void Handle(const Event& e);
    // The focused handler when it can take input now.
    ITextInputHandler* FocusedHandler() const;

    UiSystem& ui;
    std::deque<Event> queue;
    bool pressed = false;
    bool dragging = false;
    PointerEventData data;
    Weak<Component> pressHandler;
    Weak<Component> clickHandler;
    Weak<Component> dragHandler;
    Weak<Component> focused;
    double doubleTapSeconds = 0;
    // Where and when the last click that changed the screen was released.
    std::optional<std::pair<Vec2, double>> screenChangedByClick;
};

// The first active and enabled component implementing H on `object` or its nearest ancestor.
template <class H>
H* FindHandler(GameObject* object, Component** component = nullptr);

} // namespace platform

#include "platform/runtime/GameObject.h"

template <class H>
H* platform::FindHandler(GameObject* object, Component** component)
{
    for (; object; object = object->Parent()) {
        for (size_t i = 0; i < object->ComponentCount(); ++i) {
            Component& c = object->ComponentAt(i);
            if (auto* handler = dynamic_cast<H*>(&c); handler && c.IsActiveAndEnabled()) {
                if (component)
                    *component = &c;
                return handler;
            }
        }
    }
    return nullptr;
}
