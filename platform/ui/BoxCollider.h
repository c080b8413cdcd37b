#pragma once

// Marks a UI object as a box that overlap tests are made against. The toolkit has no physics: the box is the
// object's own rectangle (its RectTransform), so the collider carries no shape of its own.

#include "platform/runtime/Component.h"

namespace platform {

class BoxCollider : public Component {};

} // namespace platform
