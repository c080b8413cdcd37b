/*
 * Checks how the font library hands out fonts by size and weight, and what happens when a font
 * file is missing or unreadable. The failure tests point a library at a temporary directory and
 * create the log capture before the library, so an error raised at any moment is counted. One of
 * them then takes text through parsing, layout and rasterizing to prove that something is still
 * drawn.
 */
#include "platform/ui/text/FontLibrary.h"

#include "platform/ui/text/RichText.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/text/TextRasterizer.h"
#include "support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {
namespace {

const std::filesystem::path Dejavu{std::string(FontLibrary::DefaultDirectory)};

// Reads alpha from the top byte, so the surface must hold 32-bit pixels with alpha highest. Rows
// are reached through the pitch, which counts bytes and may exceed four times the width.
int OpaquePixels(SDL_Surface* surface)
{
    int count = 0;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            count += (row[x] >> 24) > 0;
    }
    return count;
}

TEST(FontLibrary, KeepsOneFontPerSizeAndWeight)
{
    FontLibrary fonts;
    TTF_Font* regular = fonts.Font(32, false);
    ASSERT_NE(regular, nullptr);
    EXPECT_EQ(fonts.Font(32, false), regular);
    EXPECT_NE(fonts.Font(32, true), regular);
    EXPECT_NE(fonts.Font(33, false), regular);
    // Sizes above the limit share the font of the limit, so a huge request does not open a font of
    // its own.
    EXPECT_EQ(fonts.Font(100000, false), fonts.Font(FontSize::MaxPixels, false));
    EXPECT_GT(fonts.TextWidth("Hello", 32, true), fonts.TextWidth("Hello", 32, false));
}

TEST(FontLibrary, UnusableFontFileLogsOneErrorAndTextStillShows)
{
    struct Case {
        const char* what;
        std::function<void(const TempDir&)> prepare;
    } cases[] = {
        {"missing file", [](const TempDir&) {}},
        {"not a font", [](const TempDir& dir) { dir.Write(std::string(FontLibrary::RegularFile), "not a font"); }},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.prepare(dir);
        LogCapture log;
        FontLibrary fonts(dir.Path());
        TextRasterizer rasterizer(fonts);
        int drawnPixels = 0;
        // Size 16 returns after 32, so an error reported per size or per call would break the
        // count of one checked after the loop.
        for (int size : {16, 32, 16}) {
            TextFormat format;
            format.fontSize = size;
            TextLayout layout = LayoutText(ParseRichText("Hello"), format, {300, 100}, fonts);
            ASSERT_EQ(layout.pieces.size(), 1u) << c.what;
            EXPECT_EQ(layout.pieces[0].width, 5.f * static_cast<float>(FontLibrary::FallbackAdvance(size))) << c.what;
            TextRasterizer::Surface surface = rasterizer.Rasterize(layout);
            ASSERT_NE(surface, nullptr) << c.what;
            drawnPixels = OpaquePixels(surface.get());
            EXPECT_GT(drawnPixels, 0) << c.what;
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Error, (dir.Path() / FontLibrary::RegularFile).string()), 1u) << c.what;
        EXPECT_EQ(fonts.Font(32, false), nullptr) << c.what;
    }
}

TEST(FontLibrary, MissingBoldFileBorrowsTheRegularFace)
{
    TempDir dir;
    // With the regular file alone in place, two bold sizes fail on the same bold file, yet one
    // error is expected.
    std::filesystem::copy_file(Dejavu / FontLibrary::RegularFile, dir.Path() / FontLibrary::RegularFile);
    LogCapture log;
    FontLibrary fonts(dir.Path());
    EXPECT_NE(fonts.Font(32, true), nullptr);
    EXPECT_NE(fonts.Font(20, true), nullptr);
    EXPECT_NE(fonts.Font(32, false), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, std::string(FontLibrary::BoldFile)), 1u);
}

} // namespace
} // namespace platform
