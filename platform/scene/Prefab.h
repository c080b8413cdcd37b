#pragma once

// A template read from one prefab file and checked when it was loaded: its JSON, and the templates it refers to,
// already loaded. Build makes a fresh copy of the object tree, without running hooks; Instantiate puts it in the
// scene.

#include "platform/runtime/PrefabRef.h"
#include "platform/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>

namespace platform {

class Engine;
class GameObject;

class Prefab {
public:
    Prefab(std::string file, nlohmann::json root, std::shared_ptr<const ComponentRegistry> registry,
           std::map<std::string, PrefabRef> nested);

    const std::string& File() const { return file; }
    std::unique_ptr<GameObject> Build(Engine& engine) const;

private:
    std::string file;
    nlohmann::json root;
    std::shared_ptr<const ComponentRegistry> registry;
    // Templates this one refers to, by the JSON pointer of the field that names them.
    std::map<std::string, PrefabRef> nested;
};

// Copies the template under `parent`; the copy is injected and woken before this returns. Throws when the
// reference is empty.
GameObject& Instantiate(const PrefabRef& prefab, GameObject& parent);

} // namespace platform
