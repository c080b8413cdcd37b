/*
 * Runs a SpriteCache against real picture files and checks its decode counter beside the surfaces
 * it returns. PixelRect answers sizes without raising that counter, Surface raises it when it has
 * to read a file, and ReleasePixels makes the next Surface call read again. A LogCapture opened
 * before the cache counts the reported lines, so a name that can't be read must give a checker
 * surface and exactly one line however often it is asked for.
 */
#include "platform/render/SpriteCache.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using platform::SpriteCache;

constexpr const char* Picture = "images/mods/01_Dragons_1.png";

TEST(SpriteCache, EachFileIsDecodedOnceHoweverOftenItIsAskedFor)
{
    LogCapture log;
    SpriteCache sprites(MODSHELF_ASSETS_DIR);
    EXPECT_EQ(sprites.DecodeCount(), 0u);
    SDL_Surface* first = sprites.Surface(Picture);
    EXPECT_EQ(sprites.PixelRect({Picture, std::nullopt}).width, static_cast<float>(first->w));
    EXPECT_EQ(sprites.Surface(Picture), first);
    EXPECT_EQ(sprites.DecodeCount(), 1u);

    (void)sprites.Surface("images/mods/01_Dragons_2.png");
    (void)sprites.Surface("no-such-picture.png");
    (void)sprites.Surface("no-such-picture.png");
    // The count takes in failed reads: one for each of the two pictures and one for the missing
    // file, whose second request is answered from the cache.
    EXPECT_EQ(sprites.DecodeCount(), 3u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SpriteCache, SizesNeedNoDecodingAndReleasedPixelsAreDecodedAgainOnlyWhenAskedFor)
{
    LogCapture log;
    SpriteCache sprites(MODSHELF_ASSETS_DIR);
    platform::Rect size = sprites.PixelRect({Picture, std::nullopt});
    EXPECT_EQ(sprites.DecodeCount(), 0u);
    SDL_Surface* first = sprites.Surface(Picture);
    EXPECT_EQ(sprites.DecodeCount(), 1u);
    EXPECT_EQ(size.width, static_cast<float>(first->w));
    EXPECT_EQ(size.height, static_cast<float>(first->h));

    // Copied before the release, because `first` must not be read through once its pixels are
    // given up.
    const int width = first->w;
    sprites.ReleasePixels(Picture);
    EXPECT_EQ(sprites.PixelRect({Picture, std::nullopt}), size);
    EXPECT_EQ(sprites.DecodeCount(), 1u);
    EXPECT_EQ(sprites.Surface(Picture)->w, width);
    EXPECT_EQ(sprites.DecodeCount(), 2u);

    // The checker of an unreadable file stays: releasing it would only report the file again. Its size is the
    // checker's, since the file has no header to read.
    SDL_Surface* checker = sprites.Surface("no-such-picture.png");
    EXPECT_EQ(sprites.PixelRect({"no-such-picture.png", std::nullopt}).width, static_cast<float>(checker->w));
    sprites.ReleasePixels("no-such-picture.png");
    EXPECT_EQ(sprites.Surface("no-such-picture.png"), checker);
    // Two reads of the picture and one of the missing file; a released checker would have made it
    // four.
    EXPECT_EQ(sprites.DecodeCount(), 3u);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(SpriteCache, AFolderPictureIsReadFromItsFolderAndANameLeavingItIsRefused)
{
    LogCapture log;
    std::filesystem::path assets = std::filesystem::path(MODSHELF_ASSETS_DIR);
    // The cache's own root is a directory without the picture, so only the "kept" folder can
    // supply it.
    SpriteCache sprites(std::filesystem::temp_directory_path());
    sprites.AddFolder("kept", assets / "images/mods");
    EXPECT_EQ(sprites.Surface("kept:01_Dragons_1.png")->w, SpriteCache(assets).Surface(Picture)->w);
    EXPECT_TRUE(log.Lines().empty());

    // The first name would lead back to a picture that exists, so its refusal comes from the ".."
    // and not from a missing file.
    for (const std::string name : {"kept:../mods/01_Dragons_1.png", "kept:..", "kept:", "kept:a:b",
                                   "other:01_Dragons_1.png", "kept:/etc/passwd", "kept:sub\\01_Dragons_1.png"}) {
        // A new capture for each name, so the single line expected covers both the Surface and the
        // PixelRect call on that name alone.
        LogCapture refused;
        SDL_Surface* checker = sprites.Surface(name);
        EXPECT_EQ(checker->w, 32) << name;
        EXPECT_EQ(sprites.PixelRect({name, std::nullopt}).width, 32.0f) << name;
        EXPECT_EQ(refused.Lines().size(), 1u) << name;
    }
}

} // namespace
