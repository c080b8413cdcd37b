#pragma once

// Clips what the object's children draw, and where they take pointer hits, to the object's rectangle.

#include "platform/runtime/Component.h"

namespace platform {

class RectMask2D : public Component {};

} // namespace platform
