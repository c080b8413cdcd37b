#pragma once

// Sizes its object's rectangle so that the image's sprite fits a fixed box of neededWidth x neededHeight units and
// keeps its aspect ratio: the picture fills the box along one axis and stays inside it along the other. The
// rectangle and the image are those on its own object, taken when it wakes. UI thread only.

#include "platform/runtime/Component.h"

namespace platform {
class Image;
class RectTransform;
} // namespace platform

namespace CoreV2::UI::Items {

class ImageAutoFit : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    // Fits the rectangle to the current sprite; nothing for an image without a sprite.
    void SetAutoSize();

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;

private:
    float neededWidth = 456;
    float neededHeight = 266;
    platform::RectTransform* rectTransform = nullptr;
    platform::Image* image = nullptr;
};

} // namespace CoreV2::UI::Items
