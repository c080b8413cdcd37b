#pragma once

// Holds one instance per service type and fills the fields that components mark as injected (Fields::Inject).
// Installers register the services when the scene starts; the engine injects scene components then, and copies
// of templates before their Awake. A field asking for a type nobody bound is logged and left empty. UI thread only.

#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace platform {

class Component;
class GameObject;

class DiContainer {
public:
    template <class T>
    void Bind(T& instance)
    {
        BindRaw(typeid(T), &instance);
    }

    // Binds the first component of type T on `object`; throws when it carries none.
    template <class T>
    void BindFromComponentOn(GameObject& object);

    template <class T>
    T* Resolve() const
    {
        return static_cast<T*>(ResolveRaw(typeid(T)));
    }

    bool IsBound(std::type_index type) const { return instances.count(type) > 0; }

    void InjectInto(Component& component) const;
    void InjectInto(GameObject& tree) const;

private:
    void BindRaw(std::type_index type, void* instance);
    void* ResolveRaw(std::type_index type) const;
    std::unordered_map<std::type_index, void*> instances;
};

} // namespace platform

#include "platform/runtime/GameObject.h"
#include "platform/runtime/TypeName.h"

template <class T>
void platform::DiContainer::BindFromComponentOn(GameObject& object)
{
    T* component = object.GetComponent<T>();
    if (!component)
        throw std::runtime_error("Cannot bind " + TypeNameOf<T>() + ": the object " + object.Path() +
                                 " carries no such component.");
    Bind<T>(*component);
}
