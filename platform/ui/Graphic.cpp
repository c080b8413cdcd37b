/*
 * Registers a graphic's stored fields and looks up its rectangle on the owning object at each
 * call.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

// The tint is not a field.
void Graphic::Visit(Fields& f)
{
    f.Field("color", color);
    f.Field("raycastTarget", raycastTarget);
}

RectTransform* Graphic::Rect() const { return Owner().GetComponent<RectTransform>(); }

} // namespace platform
