// Feeds arbitrary bytes to the command-line parser as arguments separated by NUL bytes. A parse either succeeds,
// leaving options that start a run (a script only with --headless), or names what is wrong.

#include "platform/host/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    platform::CommandLine options;
    if (platform::Status parsed = platform::CommandLine::Parse(args, options); !parsed) {
        if (parsed.GetError().Message().empty())
            std::abort();
        return 0;
    }
    if (options.headless == options.script.empty())
        std::abort();
    return 0;
}
