#pragma once

// A list of `Count()` entries of one height in the content of a ScrollRect that keeps as objects only the entries
// on screen and `margin` screenfuls above and below: copies of `itemTemplate`, owned by the content, each bound to
// an entry by the binder and, as the list scrolls, bound to another instead of being destroyed. It sits on the
// content (in place of a layout group and a size fitter), sizes it from the count and places each bound item at its
// entry's row; the ScrollRect alone moves the content, so dragging and the wheel behave as they do for any content.
// An entry that comes to be bound is reported by onNear, one that stops being bound by onFar, in that order within
// one change. Binding happens as soon as the content moves, and in every layout pass. UI thread only; the binder and
// the listeners must not change the count or scroll the list (post that to a later frame).

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/PrefabRef.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutInterfaces.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class EventSystem;
class ScrollRect;

class RecyclingList : public Component, public ILayoutSelfController, public ILayoutGroup {
public:
    // Shows entry `index` in `item`: called each time the item is bound to an entry, also to the one it showed.
    using Binder = std::function<void(GameObject& item, size_t index)>;
    // The object name of the item showing entry `index`, which scripts find it by.
    using Namer = std::function<std::string(size_t index)>;
    enum class Position { Keep, Top };

    void Visit(Fields& f) override;

    ScrollRect* scrollRect = nullptr;
    PrefabRef itemTemplate;
    // In units; a row is an item and the spacing below it.
    float itemHeight = 100;
    float spacing = 0;
    Padding padding;
    // Screenfuls bound above and below the viewport, so that a drag finds its next items ready.
    float margin = 1;

    Event<size_t> onNear;
    Event<size_t> onFar;

    // Binds every bound item again. Without a namer an item is named after the template followed by the index.
    void SetBinder(Binder bind, Namer name = {});

    size_t Count() const { return count; }
    // Always binds afresh, since a new result of the same length holds other entries: every bound entry is reported
    // far, then those now near the screen near. Keep leaves the content where it is, as far as the new count
    // reaches; Top shows the first entry.
    void SetCount(size_t value, Position position);
    // Brings entry `index` (the last one, beyond the count) to the top of the viewport, or as near as the end allows.
    void ScrollTo(size_t index);

    // The item bound to entry `index`, or null when that entry is not near the screen.
    GameObject* ItemAt(size_t index) const;
    // The entries bound now: from FirstBound up to, not including, EndBound.
    size_t FirstBound() const { return first; }
    size_t EndBound() const { return end; }
    // Items made so far, bound or spare; spares are inactive.
    size_t ItemCount() const { return slots.size(); }

    void FitSize() override;
    void PlaceChildren() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static constexpr size_t Unbound = static_cast<size_t>(-1);
    struct Slot {
        Weak<GameObject> item;
        size_t index = Unbound;
    };

    void Refresh();
    void Bind(GameObject& item, size_t index);
    void ReleaseAll();
    float Row() const { return itemHeight + spacing; }
    float ContentHeight() const;

    Binder binder;
    Namer namer;
    std::string templateName;
    size_t count = 0;
    std::vector<Slot> slots;
    size_t first = 0;
    size_t end = 0;
    EventSystem* events = nullptr;
    Event<Vec2>::ListenerId scrollListener = 0;
    bool busy = false;
};

} // namespace platform
