#include "platform/ui/RecyclingList.h"

#include "platform/host/PlatformComponents.h"
#include "platform/runtime/Injection.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UiTestTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::UiTestTree;

// A 400x600-unit viewport (200x300 pixels around the screen's centre) over rows of 100 units and 20 between them:
// five rows to a screen, so with a screenful bound above and below at most 17 items.
constexpr float ItemHeight = 100;
constexpr float Spacing = 20;
constexpr float ViewHeight = 600;
constexpr size_t MostItems = static_cast<size_t>(ViewHeight / (ItemHeight + Spacing)) * 3 + 2;
// Pixels, y up: the viewport's top edge and centre, and the centre of the third row while the list is at its top.
constexpr float ViewTop = 630;
constexpr float ViewCentre = 480;
constexpr Vec2 ThirdRow{270, ViewTop - (2 * (ItemHeight + Spacing) + ItemHeight / 2) * UiTestTree::PixelsPerUnit};

struct List {
    explicit List(size_t count)
    {
        RegisterPlatformComponents(*registry);
        tree.engine.Container().Bind<EventSystem>(tree.events);
        RectTransform& view = tree.AddRect("Viewport", tree.canvas, {400, ViewHeight});
        view.Owner().AddComponent<Image>();
        scroll = &view.Owner().AddComponent<ScrollRect>();
        scroll->horizontal = false;
        RectTransform& content = tree.AddRect("Content", view.Owner(), {0, 0});
        content.anchorMin = {0, 1};
        content.anchorMax = {1, 1};
        content.pivot = {0.5f, 1};
        scroll->content = &content;
        content.Owner().SetActive(false);
        list = &content.Owner().AddComponent<RecyclingList>();
        list->scrollRect = scroll;
        list->itemTemplate = PrefabRef(std::make_shared<Prefab>(
            "row.json",
            nlohmann::json::parse(R"({"name": "Row", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                                     {"type": "Button"}]})"),
            registry, std::map<std::string, PrefabRef>{}));
        list->itemHeight = ItemHeight;
        list->spacing = Spacing;
        InjectInto(tree.engine.Container(), *list);
        content.Owner().SetActive(true);
        list->SetBinder([this](GameObject& item, size_t index) {
            // Each item reports the entry it shows when clicked, whichever that is by then.
            if (shown.insert_or_assign(&item, index).second)
                item.GetComponent<Button>()->onClick.AddListener([this, &item] { clicks.push_back(shown[&item]); });
            ++binds;
        });
        list->onNear.AddListener([this](size_t index) { EXPECT_TRUE(near.insert(index).second) << index; });
        list->onFar.AddListener([this](size_t index) { EXPECT_EQ(near.erase(index), 1u) << index; });
        list->SetCount(count, RecyclingList::Position::Top);
        tree.ui.Layout();
    }

    // The entry whose row is under the pixel row `y`, as the items on screen show it.
    std::optional<size_t> EntryAt(float y)
    {
        GameObject* hit = tree.ui.Raycast({270, y});
        auto found = hit ? shown.find(hit) : shown.end();
        if (found == shown.end())
            return std::nullopt;
        return found->second;
    }

    // Every entry whose row reaches into the viewport has its item there, named after it and showing it; nothing
    // else is bound and near.
    void ExpectConsistent()
    {
        Rect view = scroll->ViewRect()->WorldRect();
        std::set<size_t> bound;
        for (size_t index = list->FirstBound(); index < list->EndBound(); ++index) {
            GameObject* item = list->ItemAt(index);
            ASSERT_NE(item, nullptr) << index;
            EXPECT_EQ(item->Name(), "Row" + std::to_string(index));
            EXPECT_EQ(shown[item], index);
            EXPECT_TRUE(item->ActiveSelf());
            Rect rect = item->GetComponent<RectTransform>()->WorldRect();
            float rowTop = list->Owner().GetComponent<RectTransform>()->WorldRect().Top() -
                           static_cast<float>(index) * (ItemHeight + Spacing) * UiTestTree::PixelsPerUnit;
            EXPECT_NEAR(rect.Top(), rowTop, 0.5f) << index;
            bound.insert(index);
        }
        // Rows far from the bound ones are far from the screen too, when the checks above hold.
        size_t from = list->FirstBound() > 30 ? list->FirstBound() - 30 : 0;
        for (size_t index = from; index < std::min(list->Count(), list->EndBound() + 30); ++index) {
            float rowTop = list->Owner().GetComponent<RectTransform>()->WorldRect().Top() -
                           static_cast<float>(index) * (ItemHeight + Spacing) * UiTestTree::PixelsPerUnit;
            bool onScreen = rowTop > view.y && rowTop - ItemHeight * UiTestTree::PixelsPerUnit < view.Top();
            EXPECT_TRUE(!onScreen || bound.contains(index)) << index << " is on screen without an item";
        }
        EXPECT_EQ(near, bound);
        EXPECT_LE(list->ItemCount(), MostItems);
    }

    std::shared_ptr<ComponentRegistry> registry = std::make_shared<ComponentRegistry>();
    UiTestTree tree;
    ScrollRect* scroll = nullptr;
    RecyclingList* list = nullptr;
    std::map<GameObject*, size_t> shown;
    std::set<size_t> near;
    std::vector<size_t> clicks;
    int binds = 0;
};

constexpr size_t Last = static_cast<size_t>(-1);

TEST(RecyclingList, BindsWhatIsOnScreenAndAScreenfulEitherSide)
{
    struct Case {
        const char* name;
        size_t count;
        size_t scrollTo;
        // The entry at the viewport's centre, and the items made: those for the top, then more if needed.
        std::optional<size_t> centre;
        size_t items;
    };
    const Case cases[] = {
        {"empty", 0, 0, std::nullopt, 0},
        {"fewer than a screen", 3, 0, 2, 3},
        {"fewer than a screen, scrolled", 3, 2, 2, 3},
        {"10 000 at the top", 10000, 0, 2, 10},
        {"10 000 in the middle", 10000, 5000, 5002, 15},
        // The last row ends at the viewport's bottom, so less than a screenful is bound below the top.
        {"10 000 at the end", 10000, Last, 9997, 11},
        {"10 000 past the end", 10000, 20000, 9997, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list(c.count);
        list.list->ScrollTo(c.scrollTo == Last ? c.count - 1 : c.scrollTo);
        list.tree.ui.Layout();
        EXPECT_EQ(list.EntryAt(ViewCentre), c.centre);
        EXPECT_EQ(list.list->ItemCount(), c.items);
        float height = list.list->Owner().GetComponent<RectTransform>()->Size().y;
        EXPECT_FLOAT_EQ(height, c.count == 0 ? 0 : c.count * (ItemHeight + Spacing) - Spacing);
        list.ExpectConsistent();
    }
}

TEST(RecyclingList, DraggingRebindsTheSameItemsAllTheWayDownAndBack)
{
    List list(10000);
    list.list->ScrollTo(4990);
    list.tree.ui.Layout();
    size_t items = 0;
    std::optional<size_t> before = list.EntryAt(ViewTop - 1);
    // 37 pixels a step, in one gesture: 74 units, so rows cross the margins at uneven places.
    list.tree.events.PointerDown(ThirdRow);
    Vec2 at = ThirdRow;
    for (int step = 0; step < 200; ++step) {
        at.y += step < 100 ? 37 : -37;
        list.tree.events.PointerMove(at);
        list.tree.events.Deliver();
        list.tree.ui.Layout();
        list.ExpectConsistent();
        // Rows aligned with the viewport's top need one item less than others.
        if (step == 0)
            items = list.list->ItemCount();
        ASSERT_EQ(list.list->ItemCount(), items) << "items were made while dragging, at step " << step;
    }
    list.tree.events.PointerUp(at);
    list.tree.events.Deliver();
    EXPECT_EQ(list.EntryAt(ViewTop - 1), before);
    EXPECT_THAT(list.clicks, ::testing::IsEmpty());
}

TEST(RecyclingList, ACountChangeRebindsAndKeepsOrResetsThePosition)
{
    struct Case {
        const char* name;
        size_t count;
        RecyclingList::Position position;
        // The entry at the viewport's centre.
        std::optional<size_t> centre;
    };
    const Case cases[] = {
        {"same count kept", 10000, RecyclingList::Position::Keep, 5002},
        {"more kept", 20000, RecyclingList::Position::Keep, 5002},
        {"fewer clamped to the end", 100, RecyclingList::Position::Keep, 97},
        {"fewer than a screen", 3, RecyclingList::Position::Keep, 2},
        {"none", 0, RecyclingList::Position::Keep, std::nullopt},
        {"back to the top", 10000, RecyclingList::Position::Top, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list(10000);
        list.list->ScrollTo(5000);
        list.tree.ui.Layout();
        std::set<size_t> nearBefore = list.near;
        int bindsBefore = list.binds;
        std::vector<size_t> far;
        list.list->onFar.AddListener([&far](size_t index) { far.push_back(index); });

        list.list->SetCount(c.count, c.position);
        list.tree.ui.Layout();

        // Every entry bound before was reported far, and every one bound now was bound afresh.
        EXPECT_EQ(std::set<size_t>(far.begin(), far.end()), nearBefore);
        EXPECT_EQ(list.binds - bindsBefore, static_cast<int>(list.near.size()));
        EXPECT_EQ(list.EntryAt(ViewCentre), c.centre);
        list.ExpectConsistent();
    }
}

TEST(RecyclingList, NearAndFarFollowWhatIsBound)
{
    List list(10000);
    std::vector<size_t> nearCalls, farCalls;
    list.list->onNear.AddListener([&](size_t index) { nearCalls.push_back(index); });
    list.list->onFar.AddListener([&](size_t index) { farCalls.push_back(index); });
    EXPECT_EQ(list.near, (std::set<size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    list.list->ScrollTo(1);
    // One row down: row 10 comes within the margin below, nothing leaves the margin above yet.
    EXPECT_THAT(nearCalls, ::testing::ElementsAre(10));
    EXPECT_THAT(farCalls, ::testing::IsEmpty());

    nearCalls.clear();
    list.list->ScrollTo(5000);
    EXPECT_EQ(farCalls.size(), 11u);
    EXPECT_EQ(nearCalls.size(), 15u);
    EXPECT_EQ(*std::min_element(nearCalls.begin(), nearCalls.end()), 4995u);
    list.ExpectConsistent();
}

TEST(RecyclingList, APressOnAnItemThatIsBoundAgainClicksNothing)
{
    struct Case {
        const char* name;
        // Whether the press has reached the app before the list is bound again, or waits in the same batch.
        bool delivered;
        bool rebind;
        std::vector<size_t> clicks;
    };
    const Case cases[] = {
        {"held press, list unchanged", true, false, {2}},
        {"held press, new result", true, true, {}},
        {"queued press, new result", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list(10000);
        GameObject* pressed = list.list->ItemAt(2);
        list.tree.events.PointerDown(ThirdRow);
        if (c.delivered)
            list.tree.events.Deliver();
        list.tree.events.PointerUp(ThirdRow);
        if (c.rebind)
            list.list->SetCount(10000, RecyclingList::Position::Keep);
        // The same object shows the same row's new entry, right under the finger.
        ASSERT_EQ(list.list->ItemAt(2), pressed);
        list.tree.events.Deliver();
        EXPECT_EQ(list.clicks, c.clicks);
    }
}

} // namespace
} // namespace platform
