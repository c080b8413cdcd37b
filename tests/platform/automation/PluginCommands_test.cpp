/*
 * Drives the add-on plugin through the bridge as the app would, while script commands decide
 * whether the game counts as installed and how a save ends. Saves are queued on the plugin's
 * worker, finished when something waits for it, and reported to a recorder whose calls are
 * compared with the expected ones. All cases share one fixture, so each begins by putting the
 * plugin back into a known state.
 */
#include "platform/automation/PluginCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/bridge/AddonPlugin.h"
#include "platform/bridge/PlatformBridge.h"
#include "platform/runtime/Engine.h"
#include "tests/platform/bridge/CallbackRecorder.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::CallbackRecorder;

// The plugin wired as the host wires it: waited for before every frame. Hooks stand in for the app: "apply NAME"
// saves the packaged file under NAME, "installed?" prints what IsMcpeInstalled answers.
class PluginCommandsTest : public ::testing::Test {
protected:
    PluginCommandsTest()
    {
        dir.Write("pack.mcaddon", "bytes");
        plugin.Register(bridge);
        AddPluginCommands(runner, plugin);
        // The recorder is set as the callback target here, before any script can apply a file, so
        // reports from every later save land in its calls.
        bridge.CallStatic(AddonPlugin::ClassName, "Init", {bridge.CurrentActivity()});
        bridge.CallStatic(AddonPlugin::ClassName, "SetCallbacks",
                          {bridge.ImplementInterface(AddonPlugin::CallbackInterface, recorder)});
        runner.AddCommand("apply", [this](const ScriptCommand& c) {
            // The name is taken from c.rest, the remainder of the line, so it is not limited to
            // one word.
            bridge.CallStatic(AddonPlugin::ClassName, "ApplyMod", {(dir.Path() / "pack.mcaddon").string(), c.rest});
        });
        runner.AddCommand("installed?", [this](const ScriptCommand&) {
            // The stream has no boolalpha set, so the answer prints as 1 or 0, which is what the
            // cases expect.
            out << bridge.CallStatic(AddonPlugin::ClassName, "IsMcpeInstalled").AsBool() << "\n";
        });
    }

    TempDir dir;
    Engine engine;
    PlatformBridge bridge;
    // With this start mode the queued work runs when it is waited for, which makes the moment a
    // save finishes depend on the test and not on thread timing.
    AddonPlugin plugin{{}, dir.Path() / "Public", SerialWorker::Start::WhenWaitedFor};
    // Waiting in the Input stage means that "frames 1" is enough to finish a pending save. The
    // handle is declared after the plugin, so it is destroyed first and the stage's lambda is gone
    // before the plugin it uses.
    FrameStageHandle waiting = engine.AddFrameStage(FrameStage::Input, [this] { plugin.WaitForIdle(); });
    std::shared_ptr<CallbackRecorder> recorder = std::make_shared<CallbackRecorder>();
    std::ostringstream out;
    std::ostringstream errors;
    ScriptRunner runner{engine, std::make_shared<MemoryLogSink>(), out, errors};
};

TEST_F(PluginCommandsTest, ScriptsSetTheGameTheSavesAndReleaseHeldReports)
{
    struct Case {
        const char* script;
        int status;
        std::vector<std::string> calls;
        const char* printed;
        const char* error;
    };
    // The error text keeps its double space, so it is passed on raw, not rebuilt from words. Under
    // "hold" a save finishes without a report, however many frames run; "plugin report" then
    // releases all that are held, and with none left a second one fails with status 1.
    const Case cases[] = {
        {"installed?\nplugin game missing\ninstalled?\nplugin game installed\ninstalled?\n", 0, {}, "1\n0\n1\n", ""},
        {"apply a.mcaddon\nframes 1\n", 0, {"onSuccess"}, "", ""},
        {"plugin save error Disk is  full\napply a.mcaddon\nframes 1\n", 0, {"onError(Disk is  full)"}, "", ""},
        {"plugin save hold\napply a.mcaddon\nframes 3\n", 0, {}, "", ""},
        // The save need not have had its frame: report runs it first.
        {"plugin save hold\napply a.mcaddon\nplugin report\n", 0, {"onSuccess"}, "", ""},
        {"plugin save hold\napply a.mcaddon\napply b.mcaddon\nframes 1\nplugin report\nframes 1\n",
         0,
         {"onSuccess", "onSuccess"},
         "",
         ""},
        {"plugin save hold\napply a.mcaddon\nframes 1\nplugin report\nplugin report\n",
         1,
         {"onSuccess"},
         "",
         "t.script:5: plugin report failed: no save report is held\n"},
        {"plugin game maybe\n", 2, {}, "", "t.script:1: plugin game: usage: plugin game installed|missing\n"},
        {"plugin save error\n", 2, {}, "", "t.script:1: plugin save: plugin save error needs the text of the error\n"},
        {"plugin save ok now\n", 2, {}, "", "t.script:1: plugin save: usage: plugin save ok|error TEXT|hold\n"},
        {"plugin save\n", 2, {}, "", "t.script:1: plugin save: usage: plugin save ok|error TEXT|hold\n"},
        {"plugin fly\n",
         2,
         {},
         "",
         "t.script:1: plugin: usage: plugin game installed|missing | plugin save ok|error TEXT|hold | plugin report\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        out.str("");
        errors.str("");
        recorder->calls.clear();
        // The outcome must leave "hold" before the held reports are delivered and the worker is
        // drained, or saves left over from the previous case could be held again.
        plugin.SetSaveOutcome(PluginSave::Ok);
        plugin.SetGameInstalled(true);
        (void)plugin.DeliverHeldReports();
        // Draining the leftovers can itself call the recorder, so its calls are cleared once more
        // before the script runs.
        plugin.WaitForIdle();
        recorder->calls.clear();

        EXPECT_EQ(runner.RunText(c.script, "t.script"), c.status);
        // Finishes saves for which the script ran no frame, so a late report would show up in the
        // comparison instead of in the next case.
        plugin.WaitForIdle();

        EXPECT_EQ(recorder->calls, c.calls);
        EXPECT_EQ(out.str(), c.printed);
        EXPECT_EQ(errors.str(), c.error);
    }
}

} // namespace
} // namespace platform
