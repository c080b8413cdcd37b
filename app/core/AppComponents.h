#pragma once

// Every component type of the app, by the name scene and prefab files use for it.

#include "platform/scene/ComponentRegistry.h"

void RegisterAppComponents(platform::ComponentRegistry& registry);
