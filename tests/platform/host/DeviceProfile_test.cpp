#include "platform/host/DeviceProfile.h"

#include "tests/support/FileShapes.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using ::testing::ElementsAre;

TEST(DeviceProfile, PluginSectionIsReadWithTheScreenAndDefaultsWhenAbsent)
{
    TempDir dir;
    dir.Write("full.json", R"({"screen": {"width": 300, "height": 600},
        "plugin": {"gameInstalled": false, "installedApps": ["a.b", "c.d"], "save": "hold",
                   "saveError": "No space.", "publicDir": "/pub"}})");
    dir.Write("none.json", R"({"screen": {"width": 300, "height": 600}})");

    DeviceProfile full;
    ASSERT_TRUE(DeviceProfile::Load((dir.Path() / "full.json").string(), full));
    EXPECT_EQ(full.screenWidth, 300);
    EXPECT_FALSE(full.plugin.gameInstalled);
    EXPECT_THAT(full.plugin.installedApps, ElementsAre("a.b", "c.d"));
    EXPECT_EQ(full.plugin.save, PluginSave::Hold);
    EXPECT_EQ(full.plugin.saveError, "No space.");
    EXPECT_EQ(full.plugin.publicDir, "/pub");

    DeviceProfile none;
    ASSERT_TRUE(DeviceProfile::Load((dir.Path() / "none.json").string(), none));
    EXPECT_EQ(none.screenHeight, 600);
    EXPECT_TRUE(none.plugin.gameInstalled);
    EXPECT_TRUE(none.plugin.installedApps.empty());
    EXPECT_EQ(none.plugin.save, PluginSave::Ok);
    EXPECT_TRUE(none.plugin.publicDir.empty());
}

TEST(DeviceProfile, ScreenAtTheCapWithASafeAreaInsideIsTaken)
{
    TempDir dir;
    dir.Write("device.json", R"({"screen": {"width": 4096, "height": 4096, "safeArea": [0, 96, 4096, 3900]}})");
    DeviceProfile profile;
    ASSERT_TRUE(DeviceProfile::Load((dir.Path() / "device.json").string(), profile));
    EXPECT_EQ(profile.screenWidth, DeviceProfile::MaxScreenSide);
    EXPECT_EQ(profile.safeArea.y, 96);
    EXPECT_EQ(profile.safeArea.height, 3900);
}

TEST(DeviceProfile, BadPluginSectionNamesWhereAndWhatWasExpected)
{
    struct Case {
        const char* json;
        const char* location;
        const char* message;
    };
    const Case cases[] = {
        {R"({"plugin": 3})", "/plugin", "expected an object"},
        {R"({"plugin": {"gameInstalled": "yes"}})", "/plugin/gameInstalled", "expected true or false"},
        {R"({"plugin": {"installedApps": ["a", 1]}})", "/plugin/installedApps", "expected a list of package names"},
        {R"({"plugin": {"save": "later"}})", "/plugin/save", "expected \"ok\", \"error\" or \"hold\""},
        {R"({"plugin": {"saveError": ""}})", "/plugin/saveError", "expected the text of the error"},
        {R"({"plugin": {"publicDir": 5}})", "/plugin/publicDir", "expected a directory"},
        {R"({"plugin": {"gameInstaled": true}})", "/plugin/gameInstaled",
         "expected one of gameInstalled, installedApps, save, saveError, publicDir"},
        {R"({"screen": 5})", "/screen", "expected an object with width, height and safeArea"},
        {R"({"screen": [540, 960]})", "/screen", "expected an object with width, height and safeArea"},
        {R"({"screen": {"size": 5}})", "/screen/size", "expected one of width, height, safeArea"},
        // 2^32 + 1 would be read as 1 through a 32-bit integer.
        {R"({"screen": {"width": 4294967297}})", "/screen/width",
         "expected a size in pixels, a whole number from 1 to 4096"},
        {R"({"screen": {"width": 18446744073709551615}})", "/screen/width",
         "expected a size in pixels, a whole number from 1 to 4096"},
        {R"({"screen": {"height": 16384}})", "/screen/height",
         "expected a size in pixels, a whole number from 1 to 4096"},
        {R"({"screen": {"height": 0}})", "/screen/height", "expected a size in pixels, a whole number from 1 to 4096"},
        {R"({"screen": {"width": 540.5}})", "/screen/width",
         "expected a size in pixels, a whole number from 1 to 4096"},
        {R"({"screen": {"width": 100, "height": 100, "safeArea": [0, 0, 1e39, 100]}})", "/screen/safeArea",
         "expected [x, y, width, height] in pixels from the bottom left, within the screen"},
        {R"({"screen": {"width": 100, "height": 100, "safeArea": [-1e9, 0, 10, 10]}})", "/screen/safeArea",
         "expected [x, y, width, height] in pixels from the bottom left, within the screen"},
        {R"({"screen": {"width": 100, "height": 100, "safeArea": [0, 50, 100, 60]}})", "/screen/safeArea",
         "expected [x, y, width, height] in pixels from the bottom left, within the screen"},
        {R"({"screen": {"safeArea": [0, 0, "all", 10]}})", "/screen/safeArea",
         "expected [x, y, width, height] in pixels from the bottom left, within the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        TempDir dir;
        dir.Write("device.json", c.json);
        DeviceProfile profile;
        Status loaded = DeviceProfile::Load((dir.Path() / "device.json").string(), profile);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.GetError().where, (dir.Path() / "device.json").string() + ": " + c.location);
        EXPECT_EQ(loaded.GetError().cause, c.message);
    }
}

TEST(DeviceProfile, SomethingOtherThanAFileIsRefusedUnreadNamingWhatItIs)
{
    for (FileShape shape : AllFileShapes) {
        SCOPED_TRACE(ShapeName(shape));
        const std::string cause = ShapeRefusal(shape, DeviceProfile::MaxFileBytes);
        TempDir dir;
        MakeFileShape(dir.Path() / "device.json", shape, DeviceProfile::MaxFileBytes + 1);
        DeviceProfile profile;
        Status loaded = DeviceProfile::Load((dir.Path() / "device.json").string(), profile);
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.GetError().Message(), (dir.Path() / "device.json").string() +
                                                   ": (top): expected a readable file of at most 1048576 bytes; " +
                                                   cause);
    }
}

} // namespace
} // namespace platform
