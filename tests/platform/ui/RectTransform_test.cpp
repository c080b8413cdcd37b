#include "UiTestTree.h"

#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::testing::UiTestTree;

namespace {

TEST(RectTransform, AnchorsPivotAndOffsetPlaceTheRectangleInScreenPixels)
{
    UiTestTree tree;
    auto& rect = tree.AddRect("Box", tree.canvas, {200, 100}, {10, -20});
    struct Case {
        Vec2 anchorMin, anchorMax, pivot;
        Rect world;
    };
    const Case cases[] = {
        // Centred on the 1080x1920 canvas, half a pixel per unit.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {225, 445, 100, 50}},
        // Hung from the top-left corner by its own top-left.
        {{0, 1}, {0, 1}, {0, 1}, {5, 900, 100, 50}},
        // Stretched across the width: the size adds to the anchors' span.
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-45, 445, 640, 50}},
    };
    for (auto& c : cases) {
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        EXPECT_EQ(rect.WorldRect(), c.world);
    }
}

TEST(RectTransform, CornersGoBottomLeftTopLeftTopRightBottomRight)
{
    UiTestTree tree;
    auto& rect = tree.AddRect("Box", tree.canvas, {200, 100});
    auto corners = rect.GetWorldCorners();
    EXPECT_EQ(corners[0], (Vec2{220, 455}));
    EXPECT_EQ(corners[1], (Vec2{220, 505}));
    EXPECT_EQ(corners[2], (Vec2{320, 505}));
    EXPECT_EQ(corners[3], (Vec2{320, 455}));
}

TEST(RectTransform, SettingASizeKeepsTheAnchors)
{
    UiTestTree tree;
    auto& rect = tree.AddRect("Box", tree.canvas, {0, 0});
    rect.anchorMin = {0.25f, 0};
    rect.anchorMax = {0.75f, 1};
    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    rect.SetSizeWithCurrentAnchors(Axis::Vertical, 100);
    EXPECT_EQ(rect.Size(), (Vec2{300, 100}));
    EXPECT_EQ(rect.anchorMin, (Vec2{0.25f, 0}));
    EXPECT_EQ(rect.sizeDelta, (Vec2{300 - 540, 100 - 1920}));
}

TEST(Canvas, ScalesItsReferenceResolutionToTheScreen)
{
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {{540, 960, 0, 0.5f}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f}, {2160, 3840, 0.5f, 2}};
    for (auto& c : cases) {
        UiTestTree tree;
        Screen::Set(c.width, c.height, {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)});
        tree.canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.match;
        EXPECT_FLOAT_EQ(tree.canvas.GetComponent<RectTransform>()->ScaleFactor(), c.scale);
        Rect screen = tree.canvas.GetComponent<RectTransform>()->WorldRect();
        EXPECT_FLOAT_EQ(screen.width, static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(screen.height, static_cast<float>(c.height));
    }
}

} // namespace
