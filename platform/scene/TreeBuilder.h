#pragma once

// Builds objects from the JSON of one scene or prefab file, without running any hook. References between objects
// are paths within the same file ("Root/Child"), resolved once the whole file is built. Every mistake throws a
// LoadFailure naming the file, the JSON pointer and what was expected.
//   object:    { "name": "Core", "active": true, "components": [ ... ], "children": [ ... ] }
//   component: { "type": "WindowsManager", "pagesRoot": "Canvas/Pages", ... one key per field ... }

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PrefabRef.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;

class TreeBuilder {
public:
    // Turns a prefab path, met at a JSON pointer, into a loaded template.
    using PrefabResolver = std::function<PrefabRef(const std::string& path, const std::string& pointer)>;

    TreeBuilder(Engine& engine, const ComponentRegistry& registry, std::string file, PrefabResolver resolver);

    // `pointer` is where `json` sits in its file.
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& json, const std::string& pointer);
    // Sets the reference fields of everything built, looking paths up among `roots`.
    void ResolveReferences(const std::vector<GameObject*>& roots);

    [[noreturn]] void Fail(const std::string& pointer, const std::string& expected, const nlohmann::json* found) const;
    PrefabRef ResolvePrefab(const std::string& path, const std::string& pointer) const { return resolver(path, pointer); }

    struct PendingReference {
        std::string pointer;
        std::string path;
        std::string expectedType; // empty for a plain object reference
        std::function<bool(GameObject&)> assign;
    };
    void AddReference(PendingReference reference) { references.push_back(std::move(reference)); }

private:
    Engine& engine;
    const ComponentRegistry& registry;
    std::string file;
    PrefabResolver resolver;
    std::vector<PendingReference> references;
};

std::string DescribeJson(const nlohmann::json& value);
std::string PointerTo(const std::string& parent, const std::string& key);

} // namespace platform
