#pragma once

// `install auto ID` and `install manual ID`: the install page's two handlers, run directly until the page has its
// buttons.

namespace platform {
class Engine;
class ScriptRunner;
} // namespace platform

void AddInstallCommands(platform::ScriptRunner& runner, platform::Engine& engine);
