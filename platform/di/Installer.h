#pragma once

// A scene component that registers services with the container. When the scene starts, every installer's
// InstallBindings runs, in scene order, before anything is injected or awoken.

#include "platform/di/DiContainer.h"
#include "platform/runtime/Component.h"

namespace platform {

class Installer : public Component {
public:
    virtual void InstallBindings(DiContainer& container) = 0;
};

} // namespace platform
