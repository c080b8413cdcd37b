/*
 * Keeps a parsed template and builds a new object tree from it on each request. Build only reads
 * the stored JSON, so one prefab can serve many copies, and Instantiate hands the finished tree to
 * the engine under the given parent.
 */
#include "platform/scene/Prefab.h"

#include "platform/runtime/Engine.h"
#include "platform/scene/TreeBuilder.h"

#include <stdexcept>

namespace platform {

Prefab::Prefab(std::string f, nlohmann::json r, std::shared_ptr<const ComponentRegistry> reg,
               std::map<std::string, PrefabRef> n)
    : file(std::move(f)), root(std::move(r)), registry(std::move(reg)), nested(std::move(n))
{}

std::unique_ptr<GameObject> Prefab::Build(Engine& engine) const
{
    TreeBuilder builder(engine, *registry, file, [this](const std::string&, const std::string& pointer) {
        // Nested prefabs are looked up by their place in the JSON; the path is ignored.
        auto found = nested.find(pointer);
        return found == nested.end() ? PrefabRef{} : found->second;
    });
    auto object = builder.BuildObject(root, "");
    // References can be resolved only now that the whole tree exists.
    builder.ResolveReferences({object.get()});
    return object;
}

GameObject& Instantiate(const PrefabRef& prefab, GameObject& parent)
{
    if (prefab.IsEmpty())
        throw std::invalid_argument("Cannot instantiate an empty template reference.");
    Engine& engine = parent.GetEngine();
    return engine.AddInstance(prefab.Get()->Build(engine), &parent);
}

} // namespace platform
