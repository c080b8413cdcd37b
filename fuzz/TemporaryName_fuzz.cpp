// Feeds arbitrary bytes to the parser that tells the temporary files of atomic writes from every other file name,
// which start-up relies on to remove leftovers and nothing else. Checks that a name it accepts is exactly the name
// made from the bits it read (so no other file is ever taken for a temporary), and that the name made from any
// bits is accepted with those bits.

#include "FuzzFolder.h"

#include "platform/files/AtomicFile.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    std::string_view name(reinterpret_cast<const char*>(data), size);
    if (std::optional<std::uint64_t> bits = platform::ParseTemporaryName(name))
        Check(platform::TemporaryName(*bits) == name, "an accepted name is the one its bits make");

    std::uint64_t chosen = 0;
    std::memcpy(&chosen, data, size < sizeof chosen ? size : sizeof chosen);
    std::string made = platform::TemporaryName(chosen);
    Check(made.size() == platform::TemporaryNameLength, "every made name has the one length");
    Check(platform::ParseTemporaryName(made) == chosen, "a made name gives back its bits");
    return 0;
}
