// Feeds arbitrary bytes to the add-on check as an add-on file, small enough to be read whole and checked from
// memory, as a downloaded or packaged add-on would be, and once more reading the packs' details as the publishing
// tool does. The check ends with an outcome, and says what is wrong with a file it refuses.

#include "FuzzFolder.h"

#include "app/mods/AddonCheck.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto file = fuzzing::FreshFolder() / "fuzzed.mcaddon";
    fuzzing::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    for (auto details : {AddonCheck::Details::Skip, AddonCheck::Details::Read}) {
        auto result = AddonCheck::Check(file, AddonCheck::Budget{}, details);
        fuzzing::Check(result || result.GetError().kind != AddonCheck::Unchecked, "a file that can be read is checked");
        fuzzing::Check(result || !result.GetError().cause.empty(), "a refused file's problem is named");
    }
    return 0;
}
