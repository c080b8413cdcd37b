/*
 * Binds five SDL_image calls by name, all or none, and hands four of them out as a table through
 * OpenOnce.
 */
#include "platform/render/ImageLibrary.h"

#include "platform/util/SharedLibrary.h"

namespace platform {

namespace {

OpenedLibrary<ImageLibrary> Open()
{
    SharedLibrary shared(MODSHELF_IMAGE_SONAME);
    ImageLibrary i{};
    decltype(&IMG_Init) init = nullptr;
    bool bound = shared.IsOpen() && shared.Bind(init, "IMG_Init") && shared.Bind(i.Load, "IMG_Load") &&
                 shared.Bind(i.SavePNG, "IMG_SavePNG") && shared.Bind(i.LoadRW, "IMG_Load_RW") &&
                 shared.Bind(i.SavePNGRW, "IMG_SavePNG_RW");
    if (!bound)
        return {std::nullopt, shared.Error()};
    // Called once here and not needed again, so it stays out of the table.
    init(IMG_INIT_PNG);
    return {i, {}};
}

} // namespace

const ImageLibrary* OpenImageLibrary(std::string* error) { return OpenOnce<ImageLibrary>(Open, error); }

} // namespace platform
