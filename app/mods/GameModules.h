#pragma once

// The script modules the game itself provides: a pack may depend on them without the add-on holding them, by the
// uuid manifests named them with at first or by module_name, under today's name or a former one. The table is
// data kept in GameModules.cpp, which names its sources. Any thread.

#include <string_view>

class GameModules {
public:
    // In any letter case, as the game reads a uuid.
    static bool HasUuid(std::string_view uuid);
    static bool HasName(std::string_view moduleName);
};
