#include "platform/host/CommandLine.h"

#include <map>
#include <utility>

namespace platform {

namespace {

Error Wrong(std::string problem) { return {ErrorKind::Invalid, "", "", std::move(problem)}; }

} // namespace

const char* CommandLine::Usage()
{
    return "usage: modshelf [--headless --script FILE] [--assets DIR] [--data-dir DIR] [--prefs FILE]\n"
           "                [--public-dir DIR] [--device FILE] [--screenshots DIR] [--live-workers]\n"
           "                [--catalogue URL]";
}

Status CommandLine::Parse(const std::vector<std::string>& args, CommandLine& result)
{
    const std::map<std::string, std::string CommandLine::*> valued{
        {"--script", &CommandLine::script},           {"--assets", &CommandLine::assets},
        {"--data-dir", &CommandLine::dataDir},        {"--prefs", &CommandLine::prefs},
        {"--public-dir", &CommandLine::publicDir},    {"--device", &CommandLine::device},
        {"--screenshots", &CommandLine::screenshots}, {"--catalogue", &CommandLine::catalogue},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless" || arg == "--live-workers") {
            (arg == "--headless" ? result.headless : result.liveWorkers) = true;
            continue;
        }
        auto option = valued.find(arg);
        if (option == valued.end())
            return Wrong("unknown option " + arg);
        if (i + 1 >= args.size() || args[i + 1].empty())
            return Wrong(arg + " needs a value");
        result.*(option->second) = args[++i];
    }
    if (!result.script.empty() && !result.headless)
        return Wrong("--script runs only with --headless");
    if (result.headless && result.script.empty())
        return Wrong("--headless needs --script FILE");
    if (result.liveWorkers && !result.headless)
        return Wrong("--live-workers runs only with --headless");
    return {};
}

} // namespace platform
