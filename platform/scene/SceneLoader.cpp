#include "platform/scene/SceneLoader.h"

#include "platform/base/TypeName.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Installer.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/TreeBuilder.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string LineAndColumn(const std::string& text, size_t byte)
{
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

SceneLoader::SceneLoader(Engine& e, std::shared_ptr<const ComponentRegistry> r, std::filesystem::path root)
    : engine(e), registry(std::move(r)), assetsRoot(std::move(root))
{}

std::string SceneLoader::Shown(const std::string& file) const { return (assetsRoot / file).string(); }

nlohmann::json SceneLoader::ReadJson(const std::string& file) const
{
    std::ifstream in(assetsRoot / file, std::ios::binary);
    std::ostringstream text;
    if (in)
        text << in.rdbuf();
    if (!in || in.bad() || std::filesystem::is_directory(assetsRoot / file))
        throw LoadFailure(LoadError(Shown(file), "", "expected a readable file, found none", ErrorKind::Missing));
    std::string content = text.str();
    try {
        return nlohmann::json::parse(content);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own text repeats the position; keep only what it found.
        std::string what = e.what();
        auto detail = what.find(": ", what.find("column"));
        throw LoadFailure(
            LoadError(Shown(file), LineAndColumn(content, e.byte),
                      "expected JSON text, found a " + (detail == std::string::npos ? what : what.substr(detail + 2))));
    }
}

Status SceneLoader::LoadScene(const std::string& file, std::vector<std::unique_ptr<GameObject>>& roots)
{
    try {
        nlohmann::json json = ReadJson(file);
        TreeBuilder builder(engine, *registry, Shown(file), [&](const std::string& path, const std::string& pointer) {
            return ReferencedPrefab(builder, path, pointer);
        });
        if (!json.is_object())
            builder.Fail("", "an object with \"objects\"", &json);
        for (auto& [key, value] : json.items()) {
            if (key != "objects")
                builder.Fail(PointerTo("", key), "only \"objects\"", nullptr);
        }
        auto objects = json.find("objects");
        if (objects == json.end() || !objects->is_array())
            builder.Fail("/objects", "an array of objects", objects == json.end() ? nullptr : &*objects);
        std::vector<std::unique_ptr<GameObject>> built;
        std::vector<GameObject*> view;
        for (size_t i = 0; i < objects->size(); ++i) {
            built.push_back(builder.BuildObject((*objects)[i], "/objects/" + std::to_string(i)));
            view.push_back(built.back().get());
        }
        builder.ResolveReferences(view);
        CheckBindings(builder, view);
        roots = std::move(built);
        return {};
    } catch (const LoadFailure& failure) {
        return failure.error;
    }
}

Result<PrefabRef> SceneLoader::LoadPrefab(const std::string& file)
{
    try {
        return Prefab(file);
    } catch (const LoadFailure& failure) {
        return failure.error;
    }
}

void SceneLoader::CheckBindings(const TreeBuilder& scene, const std::vector<GameObject*>& roots) const
{
    // Installers only bind, so running them on a copy of the engine's container (which holds the platform's
    // services already) shows what the scene's components will find.
    DiContainer bindings = engine.Container();
    std::vector<Installer*> installers;
    for (GameObject* root : roots)
        CollectInstallers(*root, installers);
    for (Installer* installer : installers) {
        try {
            installer->InstallBindings(bindings);
        } catch (const std::exception& e) {
            throw LoadFailure(LoadError(scene.File(), scene.PointerOf(*installer),
                                        "expected an installer that can bind its services, found one that cannot: " +
                                            std::string(e.what())));
        }
    }
    std::vector<TreeBuilder::NeededService> needed = scene.NeededServices();
    needed.insert(needed.end(), neededServices.begin(), neededServices.end());
    for (auto& service : needed) {
        if (!bindings.IsBound(service.type))
            throw LoadFailure(LoadError(service.file, service.pointer,
                                        "expected a " + DemangledName(service.type.name()) +
                                            " bound by an installer of the scene, found none"));
    }
}

PrefabRef SceneLoader::ReferencedPrefab(const TreeBuilder& referrer, const std::string& file,
                                        const std::string& pointer)
{
    if (!std::filesystem::is_regular_file(assetsRoot / file)) {
        nlohmann::json shown = file;
        referrer.Fail(pointer, "the path of a prefab file under " + assetsRoot.string(), &shown);
    }
    return Prefab(file);
}

PrefabRef SceneLoader::Prefab(const std::string& file)
{
    std::string key = std::filesystem::path(file).lexically_normal().string();
    if (auto found = loaded.find(key); found != loaded.end())
        return found->second;
    if (!loading.insert(key).second)
        throw LoadFailure(LoadError(Shown(file), "", "expected a prefab that does not contain itself"));

    nlohmann::json json = ReadJson(file);
    std::map<std::string, PrefabRef> nested;
    // Building once checks everything a copy will need, and loads the templates it names.
    TreeBuilder builder(engine, *registry, Shown(file), [&](const std::string& path, const std::string& pointer) {
        PrefabRef ref = ReferencedPrefab(builder, path, pointer);
        nested[pointer] = ref;
        return ref;
    });
    auto object = builder.BuildObject(json, "");
    builder.ResolveReferences({object.get()});
    neededServices.insert(neededServices.end(), builder.NeededServices().begin(), builder.NeededServices().end());

    PrefabRef ref(std::make_shared<platform::Prefab>(Shown(file), std::move(json), registry, std::move(nested)));
    loading.erase(key);
    loaded[key] = ref;
    return ref;
}

} // namespace platform
