#include "app/mods/GameModules.h"

#include <algorithm>
#include <cctype>

namespace {

struct Module {
    std::string_view name;
    // Empty for the modules that came after manifests named modules by name only.
    std::string_view uuid;
    std::string_view formerName;
};

// Sources: the module table of https://wiki.bedrock.dev/scripting/script-modules, for the uuids and former names
// of the first five; the first two checked against the native-module table of
// https://wiki.bedev.cn/GameTest%E6%A1%86%E6%9E%B6 and the third against the mojang-minecraft-ui package's
// documentation on npm. The later modules, which have names only, from the module list of the Script API reference,
// https://jaylydev.github.io/scriptapi-docs/latest/modules.html, less the libraries listed there that a script
// bundles itself (@minecraft/math, @minecraft/vanilla-data, ...).
constexpr Module Modules[] = {
    {"@minecraft/server", "b26a4d4c-afdf-4690-88f8-931846312678", "mojang-minecraft"},
    {"@minecraft/server-gametest", "6f4b6893-1bb6-42fd-b458-7fa3d0c89616", "mojang-gametest"},
    {"@minecraft/server-ui", "2bd50a27-ab5f-4f40-a596-3641627c635e", "mojang-minecraft-ui"},
    {"@minecraft/server-admin", "53d7f2bf-bf9c-49c4-ad1f-7c803d947920", "mojang-minecraft-server-admin"},
    {"@minecraft/server-net", "777b1798-13a6-401c-9cba-0cf17e31a81b", "mojang-net"},
    {"@minecraft/common", {}, {}},
    {"@minecraft/debug-utilities", {}, {}},
    {"@minecraft/diagnostics", {}, {}},
    {"@minecraft/server-editor", {}, {}},
    {"@minecraft/server-editor-bindings", {}, {}},
    {"@minecraft/server-graphics", {}, {}},
};

bool SameUuid(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

} // namespace

bool GameModules::HasUuid(std::string_view uuid)
{
    return !uuid.empty() && std::any_of(std::begin(Modules), std::end(Modules),
                                        [uuid](const Module& m) { return SameUuid(m.uuid, uuid); });
}

bool GameModules::HasName(std::string_view moduleName)
{
    return !moduleName.empty() && std::any_of(std::begin(Modules), std::end(Modules), [moduleName](const Module& m) {
        return m.name == moduleName || m.formerName == moduleName;
    });
}
