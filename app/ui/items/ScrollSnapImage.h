#pragma once

// One panel of the description page's gallery: it shows one screenshot, sized by the ImageAutoFit beside it.

#include "platform/runtime/Component.h"
#include "platform/runtime/SpriteRef.h"

namespace platform {
class Image;
}

namespace CoreV2::UI::Items {

class ImageAutoFit;

class ScrollSnapImage : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    platform::Image* Image() const { return image; }
    // Shows the sprite and fits the image's rectangle to it.
    void SetImage(const platform::SpriteRef& sprite);

private:
    platform::Image* image = nullptr;
    ImageAutoFit* autoFit = nullptr;
};

} // namespace CoreV2::UI::Items
