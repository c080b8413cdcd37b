#pragma once

// A catalogue's thumbnail: a picture (PNG or JPEG, as SDL2_image reads them) scaled down with linear filtering to a
// width, its height in proportion, and written as PNG; one no wider is only written as PNG. The same picture always
// gives the same bytes. Any thread.

#include "platform/base/Result.h"

#include <span>
#include <vector>

inline constexpr int ThumbnailWidth = 256;

platform::Result<std::vector<unsigned char>> MakeThumbnail(std::span<const unsigned char> picture,
                                                           int width = ThumbnailWidth);

// Whether SDL2_image can read `picture`: an Error saying why not.
platform::Status CheckPicture(std::span<const unsigned char> picture);
