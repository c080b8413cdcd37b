#include "app/ui/utils/OverlappableItem.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/BoxCollider.h"
#include "platform/ui/RectTransform.h"

namespace CoreV2::UI::Utils {

OverlappableItem::OverlappableItem(platform::BoxCollider& coll)
    : itemTrans(coll.Owner().GetComponent<platform::RectTransform>()), itemCollider(&coll)
{}

} // namespace CoreV2::UI::Utils
