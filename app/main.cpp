/*
 * Describes the app to the platform host by its scene and two registration hooks, then returns the
 * host's result as the exit code.
 */
#include "app/automation/AdsCommands.h"
#include "app/automation/WindowsManagerCommands.h"
#include "app/core/AppComponents.h"
#include "platform/host/Host.h"

int main(int argc, char** argv)
{
    platform::AppDescription app;
    app.scene = "scenes/main.scene.json";
    app.registerComponents = RegisterAppComponents;
    // Captures nothing, so it depends on no local of main, just the runner and engine passed in.
    app.registerScriptCommands = [](platform::ScriptRunner& runner, platform::Engine& engine) {
        AddWindowsManagerCommands(runner, engine);
        AddAdsCommands(runner, engine);
    };
    return platform::RunHost(argc, argv, app);
}
