#pragma once

// Registers the platform's own component types (the UI toolkit's) under the names scene files use.

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void RegisterPlatformComponents(ComponentRegistry& registry);

} // namespace platform
