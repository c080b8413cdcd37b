#pragma once

// The options of the modshelf command. Parse fails, Invalid, with what is wrong as the error's cause, for an unknown
// option, a missing value or options that do not go together.

#include "platform/base/Result.h"

#include <string>
#include <vector>

namespace platform {

struct CommandLine {
    bool headless = false;
    // Headless, the platform's worker threads run as soon as they have work, as in a window, instead of before each
    // frame: for measuring how frames feel while work runs. A script's output may then differ between runs.
    bool liveWorkers = false;
    std::string script;
    std::string assets;
    std::string dataDir;
    std::string prefs;
    std::string publicDir;
    std::string device;
    std::string screenshots;
    // The online catalogue's index address, over the one the assets and the device profile give.
    std::string catalogue;

    static Status Parse(const std::vector<std::string>& args, CommandLine& result);
    static const char* Usage();
};

} // namespace platform
