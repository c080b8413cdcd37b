#pragma once

// Holds one instance per service type. Installers register the services when the scene starts; the engine then
// fills the fields that components mark as injected from it (platform/runtime/Injection.h). UI thread only.

#include <typeindex>
#include <unordered_map>

namespace platform {

class DiContainer {
public:
    template <class T>
    void Bind(T& instance)
    {
        BindRaw(typeid(T), &instance);
    }

    template <class T>
    T* Resolve() const
    {
        return static_cast<T*>(ResolveRaw(typeid(T)));
    }

    bool IsBound(std::type_index type) const { return instances.count(type) > 0; }
    // The instance bound for `type`, or null: for callers that know the type only at run time (injection).
    void* ResolveRaw(std::type_index type) const;

private:
    void BindRaw(std::type_index type, void* instance);
    std::unordered_map<std::type_index, void*> instances;
};

} // namespace platform
