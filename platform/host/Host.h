#pragma once

// Starts the app as the command line asks: reads the scene (a bad file ends start-up with one line and status 2),
// starts it, and runs a script headless. The app describes itself with its component types and its test hooks.

#include "platform/scene/ComponentRegistry.h"

#include <functional>
#include <string>

namespace platform {

class Engine;
class ScriptRunner;

struct AppDescription {
    std::string scene;
    std::function<void(ComponentRegistry&)> registerComponents;
    std::function<void(ScriptRunner&, Engine&)> registerScriptCommands;
};

int RunHost(int argc, char** argv, const AppDescription& app);

} // namespace platform
