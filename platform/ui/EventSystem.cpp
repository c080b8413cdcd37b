/*
 * Queues input as it arrives and hands it to components once a frame, in order of arrival. A press
 * looks up its handlers once and keeps them as weak handles, and the moves and the release that
 * follow go to those, provided they are still active. Text and editing keys go to the focused
 * component instead. Handlers may change the scene, so the code compares the tree's change count
 * to tell whether a press still refers to what was on screen.
 */
#include "platform/ui/EventSystem.h"

#include "platform/base/Guarded.h"
#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/UiSystem.h"

#include <cassert>
#include <cmath>

namespace platform {

namespace {

// Handlers are looked up at the press but called later, when the component may be destroyed or
// disabled. Either case gives null, so callers test the result each time.
template <class H>
H* Live(const Weak<Component>& weak)
{
    Component* c = weak.Get();
    return c && c->IsActiveAndEnabled() ? dynamic_cast<H*>(c) : nullptr;
}

template <class H>
Weak<Component> HandlerAt(GameObject* object)
{
    Component* component = nullptr;
    FindHandler<H>(object, &component);
    return Weak<Component>(component);
}

} // namespace

EventSystem::EventSystem(UiSystem& u) : ui(u) {}

// Stamps the event with the tree's change count on arrival, which Handle compares with the count
// at delivery.
void EventSystem::Queue(Event e)
{
    e.seen = ui.Scene().TreeChanges();
    queue.push_back(e);
}

void EventSystem::PointerDown(Vec2 position) { Queue({Kind::Down, position, {}}); }
void EventSystem::PointerMove(Vec2 position) { Queue({Kind::Move, position, {}}); }
void EventSystem::PointerUp(Vec2 position) { Queue({Kind::Up, position, {}}); }
void EventSystem::Scroll(Vec2 position, Vec2 steps) { Queue({Kind::Scroll, position, steps}); }
void EventSystem::KeyDown(Key key) { Queue({Kind::Key, {}, {}, key}); }
void EventSystem::TextInput(std::string text) { Queue({Kind::Text, {}, {}, Key::Back, {}, std::move(text)}); }
void EventSystem::TextComposition(std::string text)
{
    Queue({Kind::Composition, {}, {}, Key::Back, {}, std::move(text)});
}
void EventSystem::EditKeyDown(EditKey key) { Queue({Kind::Edit, {}, {}, Key::Back, key, {}}); }

void EventSystem::Focus(Component& handler)
{
    auto* taking = dynamic_cast<ITextInputHandler*>(&handler);
    assert(taking && "Focus needs a component implementing ITextInputHandler");
    // Focusing the holder again must not send it a lost and gained pair, which could end an edit
    // in progress.
    if (focused.Get() == &handler)
        return;
    EndFocus();
    focused = Weak<Component>(&handler);
    taking->OnFocusGained();
}

void EventSystem::EndFocus()
{
    // Not Live: a component that is being disabled ends its own focus from OnDisable.
    Component* holder = focused.Get();
    // Cleared before the callback, so that an OnFocusLost that calls EndFocus again finds no
    // holder and does not recurse.
    focused = {};
    if (holder)
        dynamic_cast<ITextInputHandler*>(holder)->OnFocusLost();
}

ITextInputHandler* EventSystem::FocusedHandler() const { return Live<ITextInputHandler>(focused); }

bool EventSystem::IsSecondTapOfAChange(Vec2 position) const
{
    if (doubleTapSeconds <= 0 || !screenChangedByClick)
        return false;
    auto [at, when] = *screenChangedByClick;
    Vec2 apart = position - at;
    // Both time and distance must match. A press 30 pixels across and 36 up from the click is
    // about 47 away, within the slop of 48.
    return Time::Realtime() - when < doubleTapSeconds && std::hypot(apart.x, apart.y) <= DoubleTapSlop;
}

void EventSystem::ForgetClickIn(const GameObject& object)
{
    Component* click = clickHandler.Get();
    // Walks up from the click handler's object, so a handler on `object` or below it is forgotten,
    // while one on an ancestor keeps its click.
    for (const GameObject* at = click ? &click->Owner() : nullptr; at; at = at->Parent()) {
        if (at == &object) {
            clickHandler = {};
            return;
        }
    }
}

void EventSystem::Deliver()
{
    // Runs even with nothing queued, or a key pressed in the last frame would still read as
    // pressed in this one.
    Input::BeginFrame();
    // Hit tests need the rectangles as they are now, even before the first frame has laid anything out.
    if (!queue.empty())
        ui.Layout();
    while (!queue.empty()) {
        // Copied and removed before it is handled, so a handler may queue more input. That input
        // is delivered by this same loop, not in the next frame.
        Event e = queue.front();
        queue.pop_front();
        RunGuarded([&] { Handle(e); });
    }
}

void EventSystem::Handle(const Event& e)
{
    switch (e.kind) {
    case Kind::Key:
        // Tests the holder itself, not FocusedHandler, so a holder that is inactive but still has
        // the focus gives it up and takes the key too.
        if (e.key == Key::Back && focused.Get()) {
            EndFocus();
            return;
        }
        Input::Press(e.key);
        return;
    case Kind::Text:
    case Kind::Composition:
    case Kind::Edit: {
        ITextInputHandler* handler = FocusedHandler();
        if (!handler)
            return;
        if (e.kind == Kind::Text)
            handler->OnTextInput(e.text);
        else if (e.kind == Kind::Composition)
            handler->OnTextComposition(e.text);
        else
            handler->OnEditKey(e.edit);
        return;
    }
    case Kind::Scroll: {
        PointerEventData scroll;
        scroll.position = e.position;
        scroll.scrollDelta = e.steps;
        if (auto* handler = FindHandler<IScrollHandler>(ui.Raycast(e.position)))
            handler->OnScroll(scroll);
        return;
    }
    case Kind::Down: {
        // Any change since queuing drops the press, whether it came from an earlier event or from
        // code that ran in between. The focus is left as it was.
        if (e.seen != ui.Scene().TreeChanges() || IsSecondTapOfAChange(e.position)) {
            // Its move and release find nothing pressed and go nowhere either.
            pressed = false;
            dragging = false;
            return;
        }
        GameObject* hit = ui.Raycast(e.position);
        // The search goes upwards from the hit object, so a press on a child of the focused
        // component finds that component and keeps the focus. A press on nothing yields an empty
        // handle and ends it.
        if (focused.Get() && HandlerAt<ITextInputHandler>(hit).Get() != focused.Get())
            EndFocus();
        pressed = true;
        dragging = false;
        data = {};
        data.position = data.pressPosition = e.position;
        // Each kind of handler is searched for separately, so one press can belong to a button for
        // clicking and to an ancestor of it for dragging.
        pressHandler = HandlerAt<IPointerDownHandler>(hit);
        clickHandler = HandlerAt<IPointerClickHandler>(hit);
        dragHandler = HandlerAt<IDragHandler>(hit);
        if (auto* handler = Live<IPointerDownHandler>(pressHandler))
            handler->OnPointerDown(data);
        return;
    }
    case Kind::Move: {
        if (!pressed)
            return;
        data.delta = e.position - data.position;
        data.position = e.position;
        auto* drag = Live<IDragHandler>(dragHandler);
        if (!dragging && drag) {
            // Measured from the press, not from the last move, so small steps add up: two moves of
            // 6 pixels in one direction give 6, which waits, then 12, which starts the drag with a
            // delta of 12.
            Vec2 moved = e.position - data.pressPosition;
            if (std::hypot(moved.x, moved.y) < DragThreshold)
                return;
            dragging = true;
            // The movement up to the threshold belongs to the drag too.
            data.delta = moved;
            drag->OnBeginDrag(data);
        }
        if (dragging && drag)
            drag->OnDrag(data);
        return;
    }
    case Kind::Up: {
        if (!pressed)
            return;
        pressed = false;
        data.delta = e.position - data.position;
        data.position = e.position;
        if (auto* handler = Live<IPointerUpHandler>(pressHandler))
            handler->OnPointerUp(data);
        // A drag ends without a click even if its handler has gone by now. With no drag handler
        // `dragging` stays false, so a release after a long move can still click.
        if (dragging) {
            if (auto* drag = Live<IDragHandler>(dragHandler))
                drag->OnEndDrag(data);
            dragging = false;
            return;
        }
        Weak<Component> releasedOver = HandlerAt<IPointerClickHandler>(ui.Raycast(e.position));
        // The live check comes first because two empty handles would compare equal. The release
        // must find the same component as the press did, not just any click handler.
        if (auto* click = Live<IPointerClickHandler>(clickHandler); click && releasedOver.Get() == clickHandler.Get()) {
            // Counted around the callback alone, so only a change made during the click itself
            // arms the double-tap guard.
            std::uint64_t before = ui.Scene().TreeChanges();
            click->OnPointerClick(data);
            if (ui.Scene().TreeChanges() != before)
                screenChangedByClick.emplace(e.position, Time::Realtime());
        }
        return;
    }
    }
}

} // namespace platform
