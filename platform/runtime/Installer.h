#pragma once

// A scene component that registers services with the container. When the scene starts, every installer's
// InstallBindings runs, in scene order, before anything is injected or awoken. InstallBindings only binds: the
// scene loader also runs it on a container of its own, to check that the scene binds what its components need.

#include "platform/base/TypeName.h"
#include "platform/di/DiContainer.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

#include <stdexcept>
#include <vector>

namespace platform {

class Installer : public Component {
public:
    virtual void InstallBindings(DiContainer& container) = 0;
};

// The installers in `tree`, in scene order (an object's own before its children's).
void CollectInstallers(GameObject& tree, std::vector<Installer*>& out);

// Binds the first component of type T on `object`; throws when it carries none.
template <class T>
void BindFromComponentOn(DiContainer& container, GameObject& object)
{
    T* component = object.GetComponent<T>();
    if (!component)
        throw std::runtime_error("Cannot bind " + TypeNameOf<T>() + ": the object " + object.Path() +
                                 " carries no such component.");
    container.Bind<T>(*component);
}

} // namespace platform
