#pragma once

// Builds objects from the JSON of one scene or prefab file, without running any hook. References between objects
// are paths within the same file ("Root/Child"), resolved once the whole file is built; then each component's
// CheckNeeds runs. Every mistake throws a LoadFailure naming the file, the JSON pointer and what was expected.
// Objects nest at most MaxDepth deep (children of children ...), so that no file can exhaust the stack.
//   object:    { "name": "Core", "active": true, "components": [ ... ], "children": [ ... ] }
//   component: { "type": "WindowsManager", "pagesRoot": "Canvas/Pages", ... one key per field ... }

#include "platform/runtime/PrefabRef.h"
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

class Component;
class Engine;
class GameObject;

class TreeBuilder {
public:
    // The deepest an object may sit below the file's top objects.
    static constexpr size_t MaxDepth = 100;

    // Turns a prefab path, met at a JSON pointer, into a loaded template.
    using PrefabResolver = std::function<PrefabRef(const std::string& path, const std::string& pointer)>;

    TreeBuilder(Engine& engine, const ComponentRegistry& registry, std::string file, PrefabResolver resolver);

    // `pointer` is where `json` sits in its file.
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& json, const std::string& pointer);
    // Sets the reference fields of everything built, looking paths up among `roots`, then checks each built
    // component's needs.
    void ResolveReferences(const std::vector<GameObject*>& roots);

    // `found` is the value at `pointer`; null for a key that is there but names nothing.
    [[noreturn]] void Fail(const std::string& pointer, const std::string& expected, const nlohmann::json* found) const;
    // For a value that is required and absent (`found` null) or null.
    [[noreturn]] void FailMissing(const std::string& pointer, const std::string& expected,
                                  const nlohmann::json* found) const;
    PrefabRef ResolvePrefab(const std::string& path, const std::string& pointer) const
    {
        return resolver(path, pointer);
    }

    struct PendingReference {
        std::string pointer;
        std::string path;
        std::string expectedType; // empty for a plain object reference
        std::function<bool(GameObject&)> assign;
    };
    void AddReference(PendingReference reference) { references.push_back(std::move(reference)); }

    // A service that a component injects as required, which the scene's installers must bind.
    struct NeededService {
        std::string file;
        std::string pointer;
        std::type_index type;
    };
    void AddNeededService(const std::string& pointer, std::type_index type)
    {
        services.push_back({file, pointer, type});
    }
    const std::vector<NeededService>& NeededServices() const { return services; }
    // Where a component built here sits in its file; empty for one built elsewhere.
    std::string PointerOf(const Component& component) const;
    const std::string& File() const { return file; }

private:
    struct BuiltComponent {
        const Component* component;
        const nlohmann::json* json;
        std::string pointer;
    };
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& json, const std::string& pointer, size_t depth);

    Engine& engine;
    const ComponentRegistry& registry;
    std::string file;
    PrefabResolver resolver;
    std::vector<PendingReference> references;
    std::vector<NeededService> services;
    std::vector<BuiltComponent> built;
};

std::string DescribeJson(const nlohmann::json& value);
std::string PointerTo(const std::string& parent, const std::string& key);

} // namespace platform
