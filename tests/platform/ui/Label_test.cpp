#include "UiTestTree.h"

#include "platform/render/SpriteCache.h"
#include "platform/render/SurfaceRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/text/FontLibrary.h"
#include "platform/ui/text/TextCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::UiTestTree;

// The preferred size is kept between frames: each change of what it depends on must still show in the next answer.
TEST(Label, PreferredSizeFollowsEveryChangeOfTextFormatAndWidth)
{
    UiTestTree tree;
    tree.engine.AddService(std::make_unique<FontLibrary>());
    RectTransform& rect = tree.AddRect("Text", tree.canvas, {400, 100});
    auto& label = rect.Owner().AddComponent<Label>();
    label.SetText("Two words");
    Vec2 first = label.PreferredSize();
    ASSERT_GT(first.x, 0);
    EXPECT_EQ(label.PreferredSize(), first);

    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool(Vec2 before, Vec2 after)> holds;
    };
    std::vector<Change> changes = {
        {"longer text", [&] { label.SetText("Two words and a good many more words"); },
         [](Vec2 before, Vec2 after) { return after.x > before.x && after.y > before.y; }},
        {"narrower box",
         [&] {
             rect.sizeDelta = {200, 100};
         },
         [](Vec2 before, Vec2 after) { return after.x == before.x && after.y > before.y; }},
        {"bigger font", [&] { label.fontSize = 60; },
         [](Vec2 before, Vec2 after) { return after.x > before.x && after.y > before.y; }},
        {"more line spacing", [&] { label.lineSpacing = 2; },
         [](Vec2 before, Vec2 after) { return after.x == before.x && after.y > before.y; }},
    };
    Vec2 before = label.PreferredSize();
    for (const Change& change : changes) {
        change.apply();
        Vec2 after = label.PreferredSize();
        EXPECT_TRUE(change.holds(before, after))
            << change.what << ": " << before.x << "x" << before.y << " then " << after.x << "x" << after.y;
        before = after;
    }
}

TEST(Label, TextFitsOnlyWhenTheWholeTextShowsInTheBox)
{
    struct Case {
        const char* text;
        Vec2 box; // canvas units, two to a pixel
        bool fits;
    };
    const Case cases[] = {
        {"Two words", {400, 100}, true},
        {"", {1, 1}, true},
        {"Two words", {400, 20}, false}, // taller than the box
        {"Two words and a good many more words", {400, 100}, false}, // wraps onto a line the box lacks
        {"Two words and a good many more words", {400, 300}, true},
        {"Unbreakablewordthatisfarwiderthanitsbox", {400, 300}, true}, // broken, but whole
        {"<size=300%>Two words</size>", {400, 100}, false},
    };
    for (const Case& c : cases) {
        UiTestTree tree;
        tree.engine.AddService(std::make_unique<FontLibrary>());
        RectTransform& rect = tree.AddRect("Text", tree.canvas, c.box);
        auto& label = rect.Owner().AddComponent<Label>();
        label.fontSize = 36;
        label.SetText(c.text);
        EXPECT_EQ(label.TextFits(), c.fits) << c.text << " in " << c.box.x << "x" << c.box.y;
    }
}

// A label's pixels are made once per text and held by the renderer alone, so frames that move it draw the kept copy.
TEST(Label, IsRasterisedOncePerTextAndDrawnFromTheKeptCopyWherever)
{
    UiTestTree tree;
    auto& fonts = tree.engine.AddService(std::make_unique<FontLibrary>());
    auto& texts = tree.engine.AddService(std::make_unique<TextCache>(fonts));
    SpriteCache sprites(std::filesystem::temp_directory_path());
    auto& renderer = tree.engine.AddService(std::make_unique<SurfaceRenderer>(540, 960, sprites));
    RectTransform& rect = tree.AddRect("Text", tree.canvas, {400, 100});
    auto& label = rect.Owner().AddComponent<Label>();
    label.fontSize = 60;
    label.SetColor(Color::White());
    label.SetText("Ink");
    // Lit pixels in the label's left and right halves of the screen.
    auto lit = [&renderer](int fromX, int toX) {
        SDL_Surface* screen = renderer.Target();
        int count = 0;
        for (int y = 0; y < screen->h; ++y) {
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(screen->pixels) + y * screen->pitch);
            for (int x = fromX; x < toX; ++x)
                count += (row[x] & 0xFFFFFF) != 0;
        }
        return count;
    };

    tree.ui.Render(renderer);
    int drawn = lit(0, 540);
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(texts.RasterizationCount(), 1u);

    rect.anchoredPosition = {-300, 0};
    tree.ui.Render(renderer);
    EXPECT_EQ(lit(0, 270), drawn);
    EXPECT_EQ(texts.RasterizationCount(), 1u);

    label.SetText("Ink and more");
    tree.ui.Render(renderer);
    EXPECT_GT(lit(0, 540), drawn);
    EXPECT_EQ(texts.RasterizationCount(), 2u);
}

} // namespace
} // namespace platform
