#include "platform/automation/PluginCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/bridge/AddonPlugin.h"

namespace platform {

void AddPluginCommands(ScriptRunner& runner, AddonPlugin& plugin)
{
    runner.AddCommand("plugin", [](const ScriptCommand&) {
        throw ScriptError("usage: plugin game installed|missing | plugin save ok|error TEXT|hold | plugin report");
    });
    runner.AddCommand("plugin game", [&plugin](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "plugin game installed|missing");
        if (c.args[0] != "installed" && c.args[0] != "missing")
            throw ScriptError("usage: plugin game installed|missing");
        plugin.SetGameInstalled(c.args[0] == "installed");
    });
    runner.AddCommand("plugin save", [&plugin](const ScriptCommand& c) {
        const char* usage = "plugin save ok|error TEXT|hold";
        if (c.args.empty())
            throw ScriptError(std::string("usage: ") + usage);
        const std::string& outcome = c.args[0];
        if (outcome == "error") {
            if (c.args.size() < 2)
                throw ScriptError("plugin save error needs the text of the error");
            // The text as written after "error", spaces kept; "quotes" around it are dropped.
            std::string text = c.rest.substr(c.rest.find_first_not_of(" \t", 5));
            if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
                text = text.substr(1, text.size() - 2);
            plugin.SetSaveOutcome(PluginSave::Error, text);
            return;
        }
        c.ExpectArgs(1, 1, usage);
        if (outcome == "ok")
            plugin.SetSaveOutcome(PluginSave::Ok);
        else if (outcome == "hold")
            plugin.SetSaveOutcome(PluginSave::Hold);
        else
            throw ScriptError(std::string("usage: ") + usage);
    });
    runner.AddCommand("plugin report", [&plugin](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "plugin report");
        // Saves asked for since the last frame run now, so that their reports are held before they are counted.
        plugin.WaitForIdle();
        size_t delivered = plugin.DeliverHeldReports();
        plugin.WaitForIdle();
        if (delivered == 0)
            throw ScriptFailure("no save report is held");
    });
}

} // namespace platform
