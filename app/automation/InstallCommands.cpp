#include "app/automation/InstallCommands.h"

#include "app/core/AppCore.h"
#include "app/core/SoundsManager.h"
#include "app/ui/screens/InstallScreen/InstallFlow.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Guarded.h"

#include <cmath>

using platform::ScriptCommand;
using platform::ScriptError;

void AddInstallCommands(platform::ScriptRunner& runner, platform::Engine& engine)
{
    runner.AddCommand("install", [&engine](const ScriptCommand& c) {
        c.ExpectArgs(2, 2, "install auto|manual ID");
        double id = c.Number(1, "the mod id");
        if (id != std::floor(id) || std::fabs(id) > 2147483647)
            throw ScriptError("the mod id must be a 32-bit integer");
        auto& container = engine.Container();
        auto* windowsManager = container.Resolve<WindowsManager>();
        auto* soundsManager = container.Resolve<CoreV2::Core::SoundsManager>();
        auto* appCore = container.Resolve<CoreV2::Core::AppCore>();
        if (!windowsManager || !soundsManager || !appCore)
            throw ScriptError("the scene binds no windows manager, sound manager and core");
        CoreV2::UI::InstallScreen::InstallFlow flow(engine, *windowsManager, *soundsManager, *appCore);
        bool automatic = c.args[0] == "auto";
        if (!automatic && c.args[0] != "manual")
            throw ScriptError("usage: install auto|manual ID");
        // What the handler throws is logged, as a button's click would log it.
        platform::RunGuarded([&] {
            if (automatic)
                flow.OnInstallAutoButtonClick(static_cast<int>(id), nullptr);
            else
                flow.OnInstallManuallyButtonClick(static_cast<int>(id), nullptr);
        });
    });
}
