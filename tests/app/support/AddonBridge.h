#pragma once

// The add-on bridge for a run without the app's scene: on an object of its own, and bound in the container as the
// scene's installer binds it, so that components added afterwards receive it. Its Awake (the plugin's Init) runs
// before this returns.

#include "app/mods/MinecraftPlugin.h"
#include "tests/app/support/HeadlessRun.h"

namespace apptest {

inline MinecraftPlugin& AddAddonBridge(HeadlessRun& run)
{
    auto& bridge = run.engine.CreateObject("AddonBridge").AddComponent<MinecraftPlugin>();
    run.engine.Container().Bind(bridge);
    return bridge;
}

} // namespace apptest
