/*
 * Keeps a window of list entries bound to a pool of item objects. Scroll events, layout passes,
 * SetCount and ScrollTo all lead to Refresh, which works out the window from the content's and the
 * viewport's world rectangles, frees the slots that fell outside it and binds free or new ones to
 * the entries that came in. The slots hold the pool, and `first` and `end` the last finished
 * window. `busy` is up while Refresh runs, so calls that come back from binders or listeners do
 * not start a second pass over the same slots.
 */
#include "platform/ui/RecyclingList.h"

#include "platform/base/ThreadChecker.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Clears the flag however the scope ends, an exception from a binder included.
struct BusyScope {
    explicit BusyScope(bool& f) : flag(f) { flag = true; }
    ~BusyScope() { flag = false; }
    bool& flag;
};

// The row boundary at a distance below the first row's top, at most `count`. With rows of 100, a
// distance of 250 gives 2 with floor (first row showing) and 3 with ceil (one past the last).
// Distances of zero or less return early, since a negative float must not be cast to size_t.
size_t RowAt(float units, float row, size_t count, float (*round)(float))
{
    if (units <= 0)
        return 0;
    return std::min(count, static_cast<size_t>(round(units / row)));
}

} // namespace

void RecyclingList::Visit(Fields& f)
{
    f.Field("scrollRect", scrollRect);
    f.Field("itemTemplate", itemTemplate);
    f.Field("itemHeight", itemHeight);
    f.Field("spacing", spacing);
    f.Field("paddingLeft", padding.left);
    f.Field("paddingRight", padding.right);
    f.Field("paddingTop", padding.top);
    f.Field("paddingBottom", padding.bottom);
    f.Field("margin", margin);
    f.Inject("events", events);
}

void RecyclingList::OnEnable()
{
    if (scrollRect)
        scrollListener = scrollRect->onValueChanged.AddListener([this](Vec2) { Refresh(); });
}

void RecyclingList::OnDisable()
{
    if (scrollRect)
        scrollRect->onValueChanged.RemoveListener(scrollListener);
}

void RecyclingList::SetBinder(Binder bind, Namer name)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    assert(!busy && "RecyclingList: a binder or listener set the binder; do it in a later frame");
    binder = std::move(bind);
    namer = std::move(name);
    // Slots keep their entries here, so neither onNear nor onFar is raised.
    for (Slot& slot : slots) {
        if (GameObject* item = slot.item.Get(); item && slot.index != Unbound)
            Bind(*item, slot.index);
    }
}

void RecyclingList::SetCount(size_t value, Position position)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    assert(!busy && "RecyclingList: a binder or listener changed the count; do it in a later frame");
    // Released before the count changes, so onFar listeners get indexes of the old list while
    // Count() still matches it.
    ReleaseAll();
    count = value;
    // The content has its new height before the ScrollRect is asked to place it.
    FitSize();
    if (scrollRect) {
        // Either moves the content, which refreshes, or leaves it: the refresh below binds the new entries then.
        if (position == Position::Top)
            scrollRect->SetVerticalScroll(0);
        else
            scrollRect->PlaceChildren();
    }
    Refresh();
}

void RecyclingList::ScrollTo(size_t index)
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    assert(!busy && "RecyclingList: a binder or listener scrolled the list; do it in a later frame");
    auto* rect = Owner().GetComponent<RectTransform>();
    if (!scrollRect || !rect || count == 0)
        return;
    FitSize();
    index = std::min(index, count - 1);
    // Rows are in units and the scroll offset in pixels: padding 20, rows of 110 and index 3 make
    // 350 units, or 700 pixels at scale 2.
    scrollRect->SetVerticalScroll((padding.top + static_cast<float>(index) * Row()) * rect->ScaleFactor());
    Refresh();
}

GameObject* RecyclingList::ItemAt(size_t index) const
{
    for (const Slot& slot : slots) {
        if (slot.index == index)
            return slot.item.Get();
    }
    return nullptr;
}

float RecyclingList::ContentHeight() const
{
    float rows = static_cast<float>(count);
    // There is one gap fewer than rows; the max keeps an empty list from subtracting a gap.
    return padding.top + padding.bottom + rows * itemHeight + std::max(0.f, rows - 1) * spacing;
}

void RecyclingList::FitSize()
{
    auto* rect = Owner().GetComponent<RectTransform>();
    float height = ContentHeight();
    if (rect && rect->Size().y != height)
        rect->SetSizeWithCurrentAnchors(Axis::Vertical, height);
}

void RecyclingList::PlaceChildren() { Refresh(); }

void RecyclingList::ReleaseAll()
{
    for (Slot& slot : slots) {
        if (slot.index == Unbound)
            continue;
        // Unbound before the listener runs, so ItemAt already returns null for the entry being
        // reported. The object itself stays active until the next Refresh reuses or hides it.
        size_t released = std::exchange(slot.index, Unbound);
        onFar.Invoke(released);
    }
    first = end = 0;
}

void RecyclingList::Refresh()
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    auto* rect = Owner().GetComponent<RectTransform>();
    RectTransform* view = scrollRect ? scrollRect->ViewRect() : nullptr;
    // Moving the content from a binder comes back here; that binder has been told not to.
    if (busy || !rect || !view || itemTemplate.IsEmpty() || Row() <= 0)
        return;
    BusyScope scope(busy);

    float scale = rect->ScaleFactor();
    Rect content = rect->WorldRect();
    Rect viewport = view->WorldRect();
    float screen = viewport.height / scale;
    // How far the viewport's top lies below the first row's top, in units. World y points up, so
    // this grows as the content moves up, and it is negative while the top padding shows.
    float top = (content.Top() - viewport.Top()) / scale - padding.top;
    // With rows of 100, a screen of 800, margin 1 and top 1000, the window runs from 200 / 100 = 2
    // up to, not including, 2600 / 100 = 26. The max below keeps `to - from` from wrapping.
    size_t from = RowAt(top - margin * screen, Row(), count, std::floor);
    size_t to = std::max(from, RowAt(top + (1 + margin) * screen, Row(), count, std::ceil));

    // Slots whose object was destroyed go first, because the steps below use the items without a
    // null check.
    std::erase_if(slots, [](const Slot& slot) { return !slot.item.Get(); });
    std::vector<bool> bound(to - from, false);
    std::vector<size_t> spare;
    for (size_t i = 0; i < slots.size(); ++i) {
        Slot& slot = slots[i];
        if (slot.index != Unbound && (slot.index < from || slot.index >= to))
            onFar.Invoke(std::exchange(slot.index, Unbound));
        if (slot.index == Unbound)
            spare.push_back(i);
        else
            bound[slot.index - from] = true;
    }
    // Spares are taken from the back, so after the reversal the earliest slots are used first.
    std::reverse(spare.begin(), spare.end());
    for (size_t index = from; index < to; ++index) {
        if (bound[index - from])
            continue;
        if (spare.empty()) {
            GameObject& item = Instantiate(itemTemplate, Owner());
            // Read from the first copy before Bind renames it; later default names are built from
            // it.
            if (templateName.empty())
                templateName = item.Name();
            slots.push_back({Weak<GameObject>(&item), Unbound});
            spare.push_back(slots.size() - 1);
        }
        // Looked up after the push_back above, which may move the slots; that is also why `spare`
        // holds indexes.
        Slot& slot = slots[spare.back()];
        spare.pop_back();
        // Set before Bind, so the binder can already find the item through ItemAt.
        slot.index = index;
        Bind(*slot.item.Get(), index);
        onNear.Invoke(index);
    }
    // Hidden only after binding, so an item that passes straight to another entry is not switched
    // off and on.
    for (size_t i : spare) {
        if (GameObject* item = slots[i].item.Get(); item->ActiveSelf())
            item->SetActive(false);
    }
    // Binders and listeners called above still read the previous window from FirstBound and
    // EndBound.
    first = from;
    end = to;
}

void RecyclingList::Bind(GameObject& item, size_t index)
{
    // A finger on the item was on the entry it showed, which is no longer there.
    if (events)
        events->ForgetClickIn(item);
    GetEngine().NoteTreeChange();
    item.SetName(namer ? namer(index) : templateName + std::to_string(index));
    if (auto* rect = item.GetComponent<RectTransform>()) {
        // Anchored along the content's top edge, the item follows its width. Padding of 30 left
        // and 10 right makes it 40 narrower and shifts its centre by 10, which leaves exactly 30
        // and 10 at the sides.
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->anchoredPosition = {(padding.left - padding.right) / 2,
                                  -(padding.top + static_cast<float>(index) * Row())};
        rect->sizeDelta = {-(padding.left + padding.right), itemHeight};
    }
    // Activated once named and placed, and before the binder fills it in.
    if (!item.ActiveSelf())
        item.SetActive(true);
    if (binder)
        binder(item, index);
}

} // namespace platform
