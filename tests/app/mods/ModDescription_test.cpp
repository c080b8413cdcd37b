#include "app/mods/ModDescription.h"
#include "platform/base/Guarded.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct SaveNameCase {
    const char* fileName;
    const char* saveName;
};

// The log line a handler writes when GetSaveName throws inside it.
std::vector<std::string> LoggedByHandler(const ModDescription& mod)
{
    LogCapture log;
    platform::RunGuarded([&] { (void)mod.GetSaveName(); });
    return log.Lines();
}

} // namespace

TEST(ModDescription, SaveNameDropsThePrefixAndSpacesTheLastFullStop)
{
    const SaveNameCase cases[] = {
        {"07_Castle_Builder.addon", "Castle_Builder .addon"},
        {"7_Castle_Builder.addon", "Castle_Builder .addon"},
        {"01_x.y", "x .y"},
        {"ab_c_d.e.f", "c_d.e .f"},
        {"01_Dragons.mcaddon", "Dragons .mcaddon"},
        {"a_.b", " .b"},
        {"x_y.", "y ."},
        {"a.b_c.d", "c .d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModDescription{c.fileName}.GetSaveName(), c.saveName) << c.fileName;
}

TEST(ModDescription, SaveNameCountsUtf16UnitsAndKeepsUtf8Whole)
{
    const SaveNameCase cases[] = {
        {"01_Дракон.mcaddon", "Дракон .mcaddon"},
        // One unit of prefix, two bytes of UTF-8.
        {"Я_Замок.mcpack", "Замок .mcpack"},
        // A prefix of one surrogate pair is two units.
        {"😀_Pets.mcaddon", "Pets .mcaddon"},
        // Dropping two units cuts the pair in half; the half never reaches the result.
        {"é😀_Pets.mcaddon", "Pets .mcaddon"},
        {"03_Sky😀Islands.mc.pack", "Sky😀Islands.mc .pack"},
        {"01_Ñandú.ñ", "Ñandú .ñ"},
        // Bytes that are not UTF-8 come out as U+FFFD.
        {"01_\xFF.b", "\xEF\xBF\xBD .b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModDescription{c.fileName}.GetSaveName(), c.saveName) << c.fileName;
}

TEST(ModDescription, SaveNameOfAnUnusableNameThrowsOutOfRangeAndIsLogged)
{
    struct Case {
        const char* fileName;
        const char* reason;
    };
    const char* tooShort = "it is shorter than 2 characters.";
    const char* noUnderscore = "it has no underscore.";
    const char* underscoreFirst = "its first underscore is its first character.";
    const char* noFullStop = "the part after its first underscore has no full stop.";
    const Case cases[] = {
        {"", tooShort},
        {"a", tooShort},
        {"_", tooShort},
        // Two bytes of UTF-8 but one UTF-16 unit.
        {"é", tooShort},
        // One code point but two UTF-16 units: long enough, so the underscore is what is missing.
        {"😀", noUnderscore},
        {"name.ext", noUnderscore},
        {"_name.ext", underscoreFirst},
        {"_a_b.c", underscoreFirst},
        {"a_", noFullStop},
        {"name_", noFullStop},
        {"a.b_c", noFullStop},
    };
    for (const auto& c : cases) {
        ModDescription mod{c.fileName};
        EXPECT_THROW((void)mod.GetSaveName(), std::out_of_range) << c.fileName;
        const std::string line =
            std::string("[exception] Cannot make a save name of \"") + c.fileName + "\": " + c.reason;
        EXPECT_EQ(LoggedByHandler(mod), std::vector<std::string>{line}) << c.fileName;
    }
}
