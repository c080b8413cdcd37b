/*
 * Feeds mod ids to the wm script commands and checks that a number which is no 32-bit integer ends
 * the script with status 2 and one fixed message.
 */
#include "app/automation/WindowsManagerCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(WindowsManagerCommands, ModIdsOutsideThe32BitRangeAreBadScriptsBeforeAnyConversion)
{
    struct Case {
        const char* script;
        int status;
    };
    // 2147483648 is one past the largest 32-bit value, and 2.5 is in range but not whole;
    // -2147483648 is exactly the lower limit.
    const Case cases[] = {
        {"wm ShowModDescriptionScreen 1e300\n", 2},
        {"wm ShowInstallModScreen -1e300\n", 2},
        {"wm ShowVersionsPopup 2147483648\n", 2},
        {"wm ShowModDescriptionScreen 2.5\n", 2},
        // The smallest id is taken; what the windows manager makes of it is its own concern.
        {"wm ShowModDescriptionScreen -2147483648\n", 0},
    };
    for (const Case& c : cases) {
        apptest::AdsScene scene;
        std::ostringstream out;
        std::ostringstream errors;
        platform::ScriptRunner runner(scene.run.engine, scene.log, out, errors);
        AddWindowsManagerCommands(runner, scene.run.engine);
        EXPECT_EQ(runner.RunText(c.script, "wm.script"), c.status) << c.script << errors.str();
        if (c.status == 2) {
            // The full text is compared, script name and line included.
            EXPECT_EQ(errors.str(), "wm.script:1: wm: the mod id must be a 32-bit integer\n") << c.script;
        }
    }
}

} // namespace
