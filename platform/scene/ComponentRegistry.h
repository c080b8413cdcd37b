#pragma once

// Maps the component type names used in scene and prefab files to factories. Each component type is registered
// once, at start-up, before any file is read.

#include "platform/runtime/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ComponentRegistry {
public:
    template <class T>
    void Register(std::string name)
    {
        factories[std::move(name)] = [] { return std::make_unique<T>(); };
    }

    // Empty when no type of that name is registered.
    std::unique_ptr<Component> Create(std::string_view name) const;
    bool Has(std::string_view name) const { return factories.find(name) != factories.end(); }

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories;
};

} // namespace platform
