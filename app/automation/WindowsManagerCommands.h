#pragma once

// Script commands that look at and drive the windows manager: expect stack, expect active, print stack,
// print active, and "wm OPERATION ARGS..." which calls one public operation by name.

namespace platform {
class Engine;
class ScriptRunner;
} // namespace platform

void AddWindowsManagerCommands(platform::ScriptRunner& runner, platform::Engine& engine);
