#include "platform/ui/LayoutGroup.h"

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestTree.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::UiTestTree;

constexpr float Near = 1e-3f;

void ExpectRect(const Rect& actual, const Rect& expected)
{
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
    EXPECT_NEAR(actual.width, expected.width, Near);
    EXPECT_NEAR(actual.height, expected.height, Near);
}

LayoutGroup& AddGroup(GameObject& object, Axis axis)
{
    if (axis == Axis::Vertical)
        return object.AddComponent<VerticalLayoutGroup>();
    return object.AddComponent<HorizontalLayoutGroup>();
}

// A 400x500 group with padding 10 left, 20 right, 30 top, 40 bottom and spacing 5; children A (100x50), an
// inactive one, and B (200x60).
struct PaddedGroup {
    PaddedGroup(UiTestTree& tree, Axis axis)
    {
        RectTransform& rect = tree.AddRect("Group", tree.canvas, {400, 500});
        group = &AddGroup(rect.Owner(), axis);
        group->padding = {10, 20, 30, 40};
        group->spacing = 5;
        a = &tree.AddRect("A", rect.Owner(), {100, 50});
        tree.AddRect("Hidden", rect.Owner(), {999, 999}).Owner().SetActive(false);
        b = &tree.AddRect("B", rect.Owner(), {200, 60});
    }

    LayoutGroup* group;
    RectTransform* a;
    RectTransform* b;
};

TEST(LayoutGroup, PlacesActiveChildrenInOrderInsidePaddingAndSpacing)
{
    struct Case {
        const char* name;
        Axis axis;
        ChildAlignment alignment;
        bool controlWidth;
        bool controlHeight;
        // Local rectangles in the group (origin at its bottom left), in units.
        Rect a;
        Rect b;
    };
    const Case cases[] = {
        {"vertical, upper left",
         Axis::Vertical,
         ChildAlignment::UpperLeft,
         false,
         false,
         {10, 420, 100, 50},
         {10, 355, 200, 60}},
        {"vertical, middle centre",
         Axis::Vertical,
         ChildAlignment::MiddleCenter,
         false,
         false,
         {145, 262.5f, 100, 50},
         {95, 197.5f, 200, 60}},
        {"vertical, lower right",
         Axis::Vertical,
         ChildAlignment::LowerRight,
         false,
         false,
         {280, 105, 100, 50},
         {180, 40, 200, 60}},
        {"vertical, widths stretched",
         Axis::Vertical,
         ChildAlignment::UpperCenter,
         true,
         false,
         {10, 420, 370, 50},
         {10, 355, 370, 60}},
        {"horizontal, upper left",
         Axis::Horizontal,
         ChildAlignment::UpperLeft,
         false,
         false,
         {10, 420, 100, 50},
         {115, 410, 200, 60}},
        {"horizontal, lower right",
         Axis::Horizontal,
         ChildAlignment::LowerRight,
         false,
         false,
         {75, 40, 100, 50},
         {180, 40, 200, 60}},
        {"horizontal, heights stretched",
         Axis::Horizontal,
         ChildAlignment::MiddleLeft,
         false,
         true,
         {10, 40, 100, 430},
         {115, 40, 200, 430}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        PaddedGroup g(tree, c.axis);
        g.group->childAlignment = c.alignment;
        g.group->childControlWidth = c.controlWidth;
        g.group->childControlHeight = c.controlHeight;

        tree.ui.Layout();

        ExpectRect(g.a->LocalRect(), c.a);
        ExpectRect(g.b->LocalRect(), c.b);
    }
}

TEST(LayoutGroup, PreferredSizeHoldsTheActiveChildrenExactly)
{
    struct Case {
        const char* name;
        Axis axis;
        Vec2 preferred;
    };
    const Case cases[] = {
        // Padding 30 across and 70 down; children 100x50 and 200x60, 5 apart.
        {"vertical", Axis::Vertical, {30 + 200, 70 + 50 + 5 + 60}},
        {"horizontal", Axis::Horizontal, {30 + 100 + 5 + 200, 70 + 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        PaddedGroup g(tree, c.axis);

        Vec2 preferred = g.group->PreferredSize();

        EXPECT_NEAR(preferred.x, c.preferred.x, Near);
        EXPECT_NEAR(preferred.y, c.preferred.y, Near);
    }
}

TEST(LayoutGroup, PreferredSizeWithoutChildrenIsThePadding)
{
    UiTestTree tree;
    auto& group = AddGroup(tree.AddRect("Group", tree.canvas, {400, 500}).Owner(), Axis::Vertical);
    group.padding = {1, 2, 3, 4};
    group.spacing = 50;

    Vec2 preferred = group.PreferredSize();

    EXPECT_NEAR(preferred.x, 3, Near);
    EXPECT_NEAR(preferred.y, 7, Near);
}

TEST(LayoutGroup, ControlledAxisSizesAChildWithALayoutElementToItsPreferredSize)
{
    for (bool controlHeight : {true, false}) {
        SCOPED_TRACE(controlHeight ? "height controlled" : "height left alone");
        UiTestTree tree;
        RectTransform& outer = tree.AddRect("Outer", tree.canvas, {400, 500});
        auto& outerGroup = AddGroup(outer.Owner(), Axis::Vertical);
        outerGroup.childControlHeight = controlHeight;
        // The inner group prefers 80x90 for its two children, but its rectangle is 10 high.
        RectTransform& inner = tree.AddRect("Inner", outer.Owner(), {300, 10});
        AddGroup(inner.Owner(), Axis::Vertical);
        tree.AddRect("Top", inner.Owner(), {50, 50});
        tree.AddRect("Bottom", inner.Owner(), {80, 40});
        RectTransform& after = tree.AddRect("After", outer.Owner(), {100, 20});

        tree.ui.Layout();

        float innerHeight = controlHeight ? 90 : 10;
        EXPECT_NEAR(inner.Size().y, innerHeight, Near);
        EXPECT_NEAR(after.LocalRect().Top(), 500 - innerHeight, Near);
    }
}

} // namespace
} // namespace platform
