/*
 * Runs the fit component on a panel that also carries a rectangle and an image, then reads the
 * resulting size back from the rectangle. One test puts pictures of several aspects through the
 * default box. The other checks that having no picture, or a picture without height, leaves the
 * size as it was.
 */
#include "app/ui/items/ImageAutoFit.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CoreV2::UI::Items::ImageAutoFit;

// A picture's size, then the panel size expected from it. 1920 x 1080 is wider than 456:266, so
// the width fills the box and the height follows: 456 * 1080 / 1920 = 256.5.
struct Fit {
    float spriteWidth;
    float spriteHeight;
    float width;
    float height;
};

class ImageAutoFitDefaultBox : public ::testing::TestWithParam<Fit> {};

// The default box of 456 x 266 units, as a gallery panel keeps it unless its template says otherwise.
TEST_P(ImageAutoFitDefaultBox, FillsTheBoxAlongOneAxisAndStaysInsideItAlongTheOther)
{
    platform::Engine engine;
    auto& panel = engine.CreateObject("Panel");
    auto& rect = panel.AddComponent<platform::RectTransform>();
    // No case expects this size, so a fit that changes nothing fails.
    rect.sizeDelta = {10, 10};
    auto& image = panel.AddComponent<platform::Image>();
    auto& fit = panel.AddComponent<ImageAutoFit>();

    const Fit& c = GetParam();
    image.SetSprite({"shot.png", platform::Rect{0, 0, c.spriteWidth, c.spriteHeight}});
    fit.SetAutoSize();
    EXPECT_FLOAT_EQ(rect.Size().x, c.width);
    EXPECT_FLOAT_EQ(rect.Size().y, c.height);
    EXPECT_LE(rect.Size().x, 456.f);
    EXPECT_LE(rect.Size().y, 266.f);
}

// Taller pictures fill the height instead: 1080 x 1920 gives 266 * 1080 / 1920 = 149.625.
INSTANTIATE_TEST_SUITE_P(, ImageAutoFitDefaultBox,
                         ::testing::Values(Fit{1920, 1080, 456, 256.5f}, Fit{1000, 500, 456, 228},
                                           Fit{1080, 1920, 149.625f, 266}, Fit{800, 800, 266, 266},
                                           // Exactly the box's aspect: both branches agree.
                                           Fit{912, 532, 456, 266}, Fit{456, 266, 456, 266}));

TEST(ImageAutoFit, LeavesTheRectangleAloneWithoutAPictureToFit)
{
    LogCapture log;
    platform::Engine engine;
    auto& panel = engine.CreateObject("Panel");
    auto& rect = panel.AddComponent<platform::RectTransform>();
    rect.sizeDelta = {10, 20};
    auto& image = panel.AddComponent<platform::Image>();
    auto& fit = panel.AddComponent<ImageAutoFit>();
    fit.SetAutoSize();
    // A height of 0 gives no usable aspect. Together the two calls may log just one warning.
    image.SetSprite({"flat.png", platform::Rect{0, 0, 300, 0}});
    fit.SetAutoSize();
    EXPECT_FLOAT_EQ(rect.Size().x, 10);
    EXPECT_FLOAT_EQ(rect.Size().y, 20);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[warning] Cannot fit Panel: its picture has no size."});
}

} // namespace
