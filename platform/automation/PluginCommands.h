#pragma once

// Script commands that play the device around the add-on plugin, between frames:
//   plugin game installed|missing        what IsMcpeInstalled answers from now on
//   plugin save ok|error TEXT|hold       how the saves asked for from now on end; hold saves the file and keeps
//                                        its report until `plugin report`
//   plugin report                        delivers every held report, each exactly once, and fails when none is held
// `plugin report` returns once the reports are delivered, so the next line sees what their callbacks did.

namespace platform {

class AddonPlugin;
class ScriptRunner;

void AddPluginCommands(ScriptRunner& runner, AddonPlugin& plugin);

} // namespace platform
