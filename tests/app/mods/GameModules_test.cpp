#include "app/mods/GameModules.h"

#include <gtest/gtest.h>

namespace {

TEST(GameModules, KnowsTheGamesModulesByUuidInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"b26a4d4c-afdf-4690-88f8-931846312678", true},
        {"2BD50A27-AB5F-4F40-A596-3641627C635E", true},
        {"777b1798-13a6-401c-9cba-0cf17e31a81b", true},
        // A pack's own uuid, and text that only starts like a module's.
        {"a3b5c7d9-0000-4000-8000-000000000001", false},
        {"b26a4d4c-afdf-4690-88f8-93184631267", false},
        // Later modules have no uuid: an empty one must not match them.
        {"", false},
    };
    for (auto [uuid, known] : cases)
        EXPECT_EQ(GameModules::HasUuid(uuid), known) << uuid;
}

TEST(GameModules, KnowsTheGamesModulesByTodaysAndFormerNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"@minecraft/server", true},
        {"mojang-minecraft", true},
        {"@minecraft/server-ui", true},
        {"mojang-net", true},
        {"@minecraft/common", true},
        // A library a script bundles itself, another author's module, no name.
        {"@minecraft/math", false},
        {"@someone/helpers", false},
        {"", false},
    };
    for (auto [name, known] : cases)
        EXPECT_EQ(GameModules::HasName(name), known) << name;
}

} // namespace
