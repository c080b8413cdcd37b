/*
 * Places pairs of rectangles on a screen and checks two questions about them: whether they share
 * some area, and whether the first lies strictly inside the second. Both are answered from world
 * positions, so nesting under a parent counts. The last test covers OverlappableItem, which ties a
 * collider to the rectangle found on the same object.
 */
#include "app/ui/utils/UIOverlaps.h"

#include "app/ui/utils/OverlappableItem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/BoxCollider.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace CoreV2::UI::Utils {
namespace {

// A rectangle at (x, y) from the bottom left, w by h, in screen pixels.
platform::RectTransform& Box(platform::Engine& engine, platform::Rect r)
{
    auto& rect = engine.CreateObject("Box").AddComponent<platform::RectTransform>();
    // With anchors and pivot all at the bottom left, anchoredPosition is the lower left corner and
    // sizeDelta the plain size, so the four numbers of a case can be read as they stand.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.anchoredPosition = {r.x, r.y};
    rect.sizeDelta = {r.width, r.height};
    return rect;
}

TEST(UIOverlaps, StrictOverlapAndLyingFullyInside)
{
    struct Case {
        const char* name;
        platform::Rect first, second;
        bool overlaps, fully;
    };
    // Borders that meet do not count for either question. Rectangles spanning 0 to 100 and 100 to
    // 200 share an edge but no area, and one starting at x = 0 inside another starting at 0
    // overlaps it without being fully inside, while x = 1 is enough.
    const Case cases[] = {
        {"apart", {0, 0, 10, 10}, {50, 50, 10, 10}, false, false},
        {"sharing only an edge", {0, 0, 100, 100}, {100, 0, 100, 100}, false, false},
        {"sharing only a corner", {0, 0, 100, 100}, {100, 100, 50, 50}, false, false},
        {"partly over each other", {0, 0, 100, 100}, {50, 50, 100, 100}, true, false},
        {"inside, touching the left edge", {0, 10, 50, 50}, {0, 0, 100, 100}, true, false},
        {"inside, one pixel from the left edge", {1, 10, 50, 50}, {0, 0, 100, 100}, true, true},
        {"inside, touching the top edge", {10, 10, 50, 90}, {0, 0, 100, 100}, true, false},
        {"inside, touching the right edge", {50, 10, 50, 50}, {0, 0, 100, 100}, true, false},
        {"inside, touching the bottom edge", {10, 0, 50, 50}, {0, 0, 100, 100}, true, false},
        {"larger than the other", {0, 0, 200, 200}, {50, 50, 10, 10}, true, false},
        {"the same rectangle", {0, 0, 100, 100}, {0, 0, 100, 100}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine engine;
        platform::RectTransform& first = Box(engine, c.first);
        platform::RectTransform& second = Box(engine, c.second);
        EXPECT_EQ(UIOverlaps::Overlaps(first, second), c.overlaps);
        // Overlap must not depend on the order of the arguments; lying fully inside does, so that
        // is asked one way round.
        EXPECT_EQ(UIOverlaps::Overlaps(second, first), c.overlaps);
        EXPECT_EQ(UIOverlaps::OverlapsFully(first, second), c.fully);
    }
}

TEST(UIOverlaps, RectanglesAreTakenInWorldSpace)
{
    platform::Engine engine;
    platform::RectTransform& parent = Box(engine, {200, 300, 100, 100});
    auto& child = engine.CreateObject("Child", &parent.Owner()).AddComponent<platform::RectTransform>();
    child.anchorMin = child.anchorMax = child.pivot = {0, 0};
    child.anchoredPosition = {10, 10};
    child.sizeDelta = {20, 20};
    EXPECT_TRUE(UIOverlaps::OverlapsFully(child, parent));
    // In world space the child covers 210 to 230 across and 310 to 330 up. The new box has the
    // child's local numbers but sits near the screen corner, so comparing local positions would
    // wrongly report an overlap.
    EXPECT_FALSE(UIOverlaps::Overlaps(child, Box(engine, {10, 10, 20, 20})));
}

TEST(OverlappableItem, PairsTheColliderWithItsObjectsRectangleIfAny)
{
    platform::Engine engine;
    platform::GameObject& boxed = engine.CreateObject("Boxed");
    auto& rect = boxed.AddComponent<platform::RectTransform>();
    auto& collider = boxed.AddComponent<platform::BoxCollider>();
    OverlappableItem item(collider);
    EXPECT_EQ(item.itemTrans.Get(), &rect);
    EXPECT_EQ(item.itemCollider.Get(), &collider);

    // An object without a RectTransform is accepted: the item keeps its collider and leaves the
    // rectangle null.
    OverlappableItem bare(engine.CreateObject("Bare").AddComponent<platform::BoxCollider>());
    EXPECT_EQ(bare.itemTrans.Get(), nullptr);
    EXPECT_NE(bare.itemCollider.Get(), nullptr);
}

} // namespace
} // namespace CoreV2::UI::Utils
