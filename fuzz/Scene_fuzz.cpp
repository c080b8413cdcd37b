// Feeds arbitrary bytes to the scene and prefab loader as one file of an assets tree that also holds the shipped
// prefabs, with every component type of the app registered: the same bytes are loaded as the scene and as a
// prefab, and a prefab that loads is also copied, as the windows manager copies a page. A load either succeeds or
// gives one error naming the file; anything else (a crash, a sanitizer report, an escaping exception) is a finding.

#include "app/core/AppComponents.h"
#include "platform/host/PlatformComponents.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneLoader.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

struct Tree {
    fs::path root;
    std::shared_ptr<platform::ComponentRegistry> registry = std::make_shared<platform::ComponentRegistry>();
    platform::Engine engine;

    Tree()
    {
        root = fs::temp_directory_path() / ("modshelf-fuzz-scene-" + std::to_string(::getpid()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "fuzz");
        fs::path shipped = fs::path(MODSHELF_SOURCE_DIR) / "assets/prefabs";
        std::error_code exists;
        fs::create_directory_symlink(shipped, root / "prefabs", exists);
        platform::RegisterPlatformComponents(*registry);
        RegisterAppComponents(*registry);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Get().root, ignored);
        });
    }

    static Tree& Get()
    {
        static Tree tree;
        return tree;
    }
};

void Write(const fs::path& file, const uint8_t* data, size_t size)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tree& tree = Tree::Get();
    Write(tree.root / "fuzz/page.prefab.json", data, size);
    Write(tree.root / "scenes/main.scene.json", data, size);
    platform::SceneLoader loader(tree.engine, tree.registry, tree.root);
    std::vector<std::unique_ptr<platform::GameObject>> roots;
    // Every error names its file first.
    auto unnamed = [](const platform::Error& error) { return error.where.starts_with(": "); };
    if (platform::Status loaded = loader.LoadScene("scenes/main.scene.json", roots);
        !loaded && unnamed(loaded.GetError()))
        std::abort();
    if (auto prefab = loader.LoadPrefab("fuzz/page.prefab.json"); prefab)
        prefab->Get()->Build(tree.engine);
    else if (unnamed(prefab.GetError()))
        std::abort();
    return 0;
}
