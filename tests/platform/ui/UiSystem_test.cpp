/*
 * Checks which object the UI system finds under a point, when it draws again, and what the sprite
 * cache does with a picture it cannot read. The tests place painted rectangles on the canvas of a
 * UiTestTree, then call Raycast, or render to a memory surface and read single pixels back.
 */
#include "UiTestTree.h"

#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
using platform::testing::UiTestTree;

namespace {

// Adds the graphic that makes a rectangle visible and open to hits, and returns it so a caller can
// go on setting it up.
Image& Paint(RectTransform& rect, Color color)
{
    auto& image = rect.Owner().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

Uint32 PixelAt(SDL_Surface* surface, int x, int yFromTop)
{
    // The pitch is the length of a row in bytes; dividing by 4 turns it into pixels, which holds
    // only for surfaces of four bytes a pixel.
    return static_cast<Uint32*>(surface->pixels)[yFromTop * surface->pitch / 4 + x];
}

TEST(UiSystem, LaterSiblingsAreOnTopUnlessAnEarlierOneSortsHigher)
{
    UiTestTree tree;
    auto& early = tree.AddRect("Early", tree.canvas, {400, 400});
    Paint(early, Color::White());
    auto& late = tree.AddRect("Late", tree.canvas, {400, 400});
    Paint(late, Color::Black());
    EXPECT_EQ(tree.ui.Raycast({270, 480}), &late.Owner());

    // A canvas of its own with a sorting order of 5 lifts the earlier sibling over the later one.
    auto& layer = early.Owner().AddComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = 5;
    EXPECT_EQ(tree.ui.Raycast({270, 480}), &early.Owner());
    // Children of the layer come with it.
    auto& child = tree.AddRect("Child", early.Owner(), {100, 100});
    Paint(child, Color::Black());
    EXPECT_EQ(tree.ui.Raycast({270, 480}), &child.Owner());
}

TEST(UiSystem, MasksClipHitsAndGraphicsThatTakeNoHitsAreSkipped)
{
    UiTestTree tree;
    auto& viewport = tree.AddRect("Viewport", tree.canvas, {200, 200});
    viewport.Owner().AddComponent<RectMask2D>();
    auto& content = tree.AddRect("Content", viewport.Owner(), {200, 1000});
    Paint(content, Color::White());
    EXPECT_EQ(tree.ui.Raycast({270, 480}), &content.Owner());
    // Inside the content, outside the viewport.
    EXPECT_EQ(tree.ui.Raycast({270, 700}), nullptr);

    auto& glass = tree.AddRect("Glass", tree.canvas, {200, 200});
    // The glass is the later sibling and lies on top, yet the hit goes through it to the content.
    // This comes from the raycast flag, not from the clear colour.
    Paint(glass, Color::Clear()).SetRaycastTarget(false);
    EXPECT_EQ(tree.ui.Raycast({270, 480}), &content.Owner());
    glass.Owner().SetActive(false);
    content.Owner().SetActive(false);
    // The viewport is still active but has no graphic, so there is nothing left to hit.
    EXPECT_EQ(tree.ui.Raycast({270, 480}), nullptr);
}

TEST(UiSystem, DrawsAgainOnlyWhenWhatShowsChanged)
{
    UiTestTree tree;
    SpriteCache sprites(std::filesystem::temp_directory_path());
    SurfaceRenderer renderer(540, 960, sprites);
    auto& box = tree.AddRect("Box", tree.canvas, {200, 200});
    Image& image = Paint(box, {1, 0, 0, 1});

    // Render returns whether it drew: true for the first picture, false when nothing has changed
    // since.
    EXPECT_TRUE(tree.ui.Render(renderer));
    EXPECT_EQ(PixelAt(renderer.Target(), 270, 480), 0xFFFF0000u);
    EXPECT_FALSE(tree.ui.Render(renderer));

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up on the same box, and hiding it comes last because the pixel checked after
    // the loop must show the background.
    const Change changes[] = {
        {"colour",
         [&] {
             image.SetColor({0, 1, 0, 1});
         }},
        {"tint",
         [&] {
             image.SetTint({1, 1, 1, 0.5f});
         }},
        {"position",
         [&] {
             box.anchoredPosition = {10, 0};
         }},
        {"shape", [&] { image.type = ImageType::Rounded, image.cornerRadius = 20; }},
        {"hidden", [&] { box.Owner().SetActive(false); }},
    };
    for (auto& change : changes) {
        change.apply();
        EXPECT_TRUE(tree.ui.Render(renderer)) << change.what;
        // The second call shows that a change causes one new drawing and not a drawing on every
        // call.
        EXPECT_FALSE(tree.ui.Render(renderer)) << change.what;
    }
    // Opaque black, the background now that the red, later green box is hidden.
    EXPECT_EQ(PixelAt(renderer.Target(), 270, 480), 0xFF000000u);
}

TEST(SpriteCache, AnUnreadablePictureIsReportedOnceAndShowsAChecker)
{
    LogCapture log;
    SpriteCache sprites(std::filesystem::temp_directory_path());
    SDL_Surface* first = sprites.Surface("no-such-picture.png");
    SDL_Surface* again = sprites.Surface("no-such-picture.png");
    // The same surface comes back, so the failed load is remembered, and that also keeps the log
    // at one line.
    EXPECT_EQ(first, again);
    EXPECT_GT(first->w, 0);
    // Fatal on a mismatch, because the checks below read the first line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("[error] Cannot read the picture"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find("no-such-picture.png"), std::string::npos);
}

} // namespace
