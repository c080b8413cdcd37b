/*
 * Gives a gallery panel its sprite first and its fit second, so the fit runs with the new sprite
 * in place.
 */
#include "app/ui/items/ScrollSnapImage.h"

#include "app/ui/items/ImageAutoFit.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"

#include <stdexcept>

namespace CoreV2::UI::Items {

void ScrollSnapImage::Visit(platform::Fields& f)
{
    f.Required("image", image);
    f.Required("autoFit", autoFit);
}

void ScrollSnapImage::SetImage(const platform::SpriteRef& sprite)
{
    // Both are checked before either is used, so a throw leaves the old picture alone.
    if (!image || !autoFit)
        throw std::logic_error("The gallery panel " + Owner().Path() + " needs its image and its auto fit.");
    image->SetSprite(sprite);
    autoFit->SetAutoSize();
}

} // namespace CoreV2::UI::Items
