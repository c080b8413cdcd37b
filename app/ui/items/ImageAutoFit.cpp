#include "app/ui/items/ImageAutoFit.h"

#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace CoreV2::UI::Items {

void ImageAutoFit::Visit(platform::Fields& f)
{
    f.Field("neededWidth", neededWidth);
    f.Field("neededHeight", neededHeight);
}

void ImageAutoFit::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<platform::RectTransform>(*this);
    need.OnSameObject<platform::Image>(*this);
}

void ImageAutoFit::Awake()
{
    rectTransform = Owner().GetComponent<platform::RectTransform>();
    image = Owner().GetComponent<platform::Image>();
}

void ImageAutoFit::SetAutoSize()
{
    if (!rectTransform || !image || image->Sprite().IsEmpty())
        return;
    platform::Rect pixels = image->SpritePixelRect();
    float w = pixels.width;
    float h = pixels.height;
    // A picture with no area has no aspect to keep; its rectangle stays as it was.
    if (!(w > 0) || !(h > 0)) {
        platform::Log::Warning("Cannot fit " + Owner().Path() + ": its picture has no size.");
        return;
    }
    float r = h / w;
    float c = neededHeight / r;
    float width = c;
    float height = neededHeight;
    if (c > neededWidth) {
        width = neededWidth;
        height = r * neededWidth;
    }
    rectTransform->SetSizeWithCurrentAnchors(platform::Axis::Horizontal, width);
    rectTransform->SetSizeWithCurrentAnchors(platform::Axis::Vertical, height);
}

} // namespace CoreV2::UI::Items
