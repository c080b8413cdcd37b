/*
 * Adds a SafeZoneFitter to a rectangle and checks that its anchors become the screen's safe area
 * as fractions of the screen size, with sizeDelta left as it was. The anchors are read right after
 * AddComponent, without running a frame, so the screen has to be set first.
 */
#include "app/ui/utils/SafeZoneFitter.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace CoreV2::UI::Utils {
namespace {

TEST(SafeZoneFitter, AnchorsCoverTheSafeAreaAndOffsetsStay)
{
    struct Case {
        int width, height;
        platform::Rect safe;
        platform::Vec2 min, max;
    };
    // The upper anchor comes from the far edge of the area: in the second case 80 + 2240 = 2320 of
    // 2400 pixels.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}, {0, 0}, {1, 1}},
        {1080, 2400, {0, 80, 1080, 2240}, {0, 80.0f / 2400}, {1, 2320.0f / 2400}},
        {2400, 1080, {120, 0, 2160, 1080}, {120.0f / 2400, 0}, {2280.0f / 2400, 1}},
    };
    for (const Case& c : cases) {
        platform::Screen::Set(c.width, c.height, c.safe);
        platform::Engine engine;
        platform::GameObject& object = engine.CreateObject("SafeArea");
        auto& rect = object.AddComponent<platform::RectTransform>();
        rect.sizeDelta = {-20, -10};
        object.AddComponent<SafeZoneFitter>();
        EXPECT_FLOAT_EQ(rect.anchorMin.x, c.min.x);
        EXPECT_FLOAT_EQ(rect.anchorMin.y, c.min.y);
        EXPECT_FLOAT_EQ(rect.anchorMax.x, c.max.x);
        EXPECT_FLOAT_EQ(rect.anchorMax.y, c.max.y);
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, -20);
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, -10);
    }
    // The screen is static state that outlives the test, so a plain 540 by 960 one is left for
    // whatever runs next.
    platform::Screen::Set(540, 960, {0, 0, 540, 960});
}

} // namespace
} // namespace CoreV2::UI::Utils
