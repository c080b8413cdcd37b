#pragma once

// Reads the scene file and every prefab it refers to, directly or through other prefabs, from the assets root, and
// checks them all before anything runs: a mistake anywhere gives one error (LoadError.h) and no objects. The check
// covers each component's needs (Fields' required forms, Component::CheckNeeds) and, for a scene, that its
// installers or the engine's platform services bind every service that a component of the scene or of its prefabs
// injects as required. Prefabs are read once and shared. File names are relative to the assets root.
//   scene file: { "objects": [ object, ... ] }      prefab file: object      (objects as in TreeBuilder.h)

#include "platform/base/Result.h"
#include "platform/runtime/PrefabRef.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/TreeBuilder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Engine;
class GameObject;

class SceneLoader {
public:
    SceneLoader(Engine& engine, std::shared_ptr<const ComponentRegistry> registry, std::filesystem::path assetsRoot);

    // On success fills `roots` with the scene's objects, not yet started (Engine::StartScene does that).
    Status LoadScene(const std::string& file, std::vector<std::unique_ptr<GameObject>>& roots);
    Result<PrefabRef> LoadPrefab(const std::string& file);

private:
    nlohmann::json ReadJson(const std::string& file) const;
    PrefabRef Prefab(const std::string& file);
    PrefabRef ReferencedPrefab(const TreeBuilder& referrer, const std::string& file, const std::string& pointer);
    std::string Shown(const std::string& file) const;
    void CheckBindings(const TreeBuilder& scene, const std::vector<GameObject*>& roots) const;

    Engine& engine;
    std::shared_ptr<const ComponentRegistry> registry;
    std::filesystem::path assetsRoot;
    std::map<std::string, PrefabRef> loaded;
    std::set<std::string> loading;
    // Required services of the prefabs read so far.
    std::vector<TreeBuilder::NeededService> neededServices;
};

} // namespace platform
