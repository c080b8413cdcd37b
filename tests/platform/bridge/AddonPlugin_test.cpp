/*
 * Drives the add-on plugin through the bridge: calls go in by class and method name, saves are
 * queued for a worker, and each outcome comes back as onSuccess or onError on a callback proxy.
 * The fixture's worker starts only when waited for, so its tests call ApplyMod, then WaitForIdle,
 * and only then look at the recorder and the folder on disk. The remaining tests build their own
 * plugin to cover the immediate start mode, the installed-app answers and the choice of public
 * folder.
 */
#include "platform/bridge/AddonPlugin.h"

#include "platform/bridge/PlatformBridge.h"
#include "tests/platform/bridge/CallbackRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform {
namespace {

using testing::CallbackRecorder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, since the iterators of a failed stream
// are at their end at once. Comparing with content that is not empty therefore also fails when the
// file is missing.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every byte value, many times over, so a copy that stops at a zero byte or treats the file as text shows.
std::string BinaryAddon()
{
    std::string bytes;
    // 7 and 256 share no factor, so each run of 256 steps gives every byte value once: 0, 7, 14
    // and so on, 1024 runs in all. The very first byte is zero, so a copy that stops at a zero
    // byte would come out empty.
    for (int i = 0; i < 256 * 1024; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256));
    return bytes;
}

// Collects paths only, not contents, and the set makes two snapshots comparable whatever order the
// folder is walked in.
std::set<fs::path> EverythingUnder(const fs::path& root)
{
    std::set<fs::path> found;
    for (auto& entry : fs::recursive_directory_iterator(root))
        found.insert(entry.path());
    return found;
}

// A bridge with the plugin registered, initialised and given a recording callback proxy, as the app sets it up.
class AddonPluginTest : public ::testing::Test {
protected:
    // Registering comes first because Call finds the plugin by its class name in the bridge. A
    // test that needs no callback, or another one, calls SetCallbacks again to replace the
    // recorder.
    AddonPluginTest()
    {
        plugin.Register(bridge);
        dir.Write("private/addons/pack.mcaddon", BinaryAddon());
        Call("Init", {bridge.CurrentActivity()});
        Call("SetCallbacks", {bridge.ImplementInterface(AddonPlugin::CallbackInterface, recorder)});
    }

    BridgeValue Call(const char* method, const BridgeArgs& args = {})
    {
        return bridge.CallStatic(AddonPlugin::ClassName, method, args);
    }
    // Only queues the save; in the fixture nothing is written or reported until WaitForIdle or
    // FinishSaves. The source is relative to the temporary folder.
    void ApplyMod(const std::string& saveName, const std::string& source = "private/addons/pack.mcaddon")
    {
        Call("ApplyMod", {(dir.Path() / source).string(), saveName, "com.modshelf.app.provider"});
    }
    fs::path Public(const std::string& name) const { return dir.Path() / "Public" / name; }

    // The order of these members matters: plugin is built from dir, so dir must come first. They
    // are destroyed in reverse, so the plugin goes while the bridge, the recorder and the folder
    // still exist.
    TempDir dir;
    PlatformBridge bridge;
    std::shared_ptr<CallbackRecorder> recorder = std::make_shared<CallbackRecorder>();
    AddonPlugin plugin{{}, dir.Path() / "Public", SerialWorker::Start::WhenWaitedFor};
};

TEST_F(AddonPluginTest, ApplyModCopiesByteForByteUnderTheSaveNameReplacingAnExistingFile)
{
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    // The existing file is 600 KiB against the 256 KiB of the add-on, so a save that overwrote it
    // without cutting it short would leave a tail of x and fail the comparison.
    const Case cases[] = {
        {"public folder missing", [] {}},
        {"no file of that name", [&] { dir.Write("Public/other.mcaddon", "other"); }},
        {"a longer file of that name", [&] { dir.Write("Public/Cool Pack.mcaddon", std::string(600 * 1024, 'x')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no public folder; before then builds the state it needs, which is
        // why it has to run after this line.
        fs::remove_all(dir.Path() / "Public");
        recorder->calls.clear();
        c.before();

        ApplyMod("Cool Pack.mcaddon");
        plugin.WaitForIdle();

        EXPECT_THAT(recorder->calls, ElementsAre("onSuccess"));
        // The comparison is made outside the macro so that a failure does not print both 256 KiB
        // strings.
        EXPECT_TRUE(ReadAll(Public("Cool Pack.mcaddon")) == BinaryAddon());
        EXPECT_TRUE(ReadAll(dir.Path() / "private/addons/pack.mcaddon") == BinaryAddon());
        // No temporary file is left beside it.
        for (auto& entry : fs::directory_iterator(dir.Path() / "Public"))
            EXPECT_THAT(entry.path().filename().string(), ::testing::AnyOf("Cool Pack.mcaddon", "other.mcaddon"));
    }
}

TEST_F(AddonPluginTest, EveryApplyModReportsExactlyOnce)
{
    struct Case {
        const char* name;
        PluginSave outcome;
        const char* source;
        // A file where the public folder should be, so that making the folder throws.
        bool publicIsAFile;
        const char* report;
        bool saved;
    };
    const char* const pack = "private/addons/pack.mcaddon";
    // Each report is only a part of the expected text, because the errors go on to name paths in a
    // temporary folder that differs from run to run.
    const Case cases[] = {
        {"saved", PluginSave::Ok, pack, false, "onSuccess", true},
        {"refused by the device", PluginSave::Error, pack, false, "onError(Disk is full)", false},
        {"source missing", PluginSave::Ok, "private/addons/gone.mcaddon", false, "onError(Cannot read ", false},
        {"source a folder", PluginSave::Ok, "private/addons", false, "onError(Cannot read ", false},
        {"public folder cannot be made", PluginSave::Ok, pack, true, "onError(Cannot save ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This also removes the plain file that the last case puts where the folder should be.
        fs::remove_all(dir.Path() / "Public");
        if (c.publicIsAFile)
            dir.Write("Public", "not a folder");
        recorder->calls.clear();
        plugin.SetSaveOutcome(c.outcome, "Disk is full");

        ApplyMod("a.mcaddon", c.source);
        ApplyMod("b.mcaddon", c.source);
        plugin.WaitForIdle();
        // The first wait drains both saves; the second gives a report sent twice the chance to
        // show up in the count below.
        plugin.WaitForIdle();

        // An assertion, since the lines below index both entries.
        ASSERT_EQ(recorder->calls.size(), 2u);
        EXPECT_THAT(recorder->calls[0], HasSubstr(c.report));
        EXPECT_THAT(recorder->calls[1], HasSubstr(c.report));
        EXPECT_EQ(fs::exists(Public("a.mcaddon")), c.saved);
        EXPECT_EQ(fs::exists(Public("b.mcaddon")), c.saved);
    }
}

TEST_F(AddonPluginTest, AnAppObjectThatThrowsFromOneReportStillGetsTheNext)
{
    class ThrowsFromTheFirst : public CallbackRecorder {
    public:
        // The call is recorded before the throw, so the size is 1 during the first report and 2
        // during the second, which returns normally.
        BridgeValue Invoke(const std::string& method, const BridgeArgs& args) override
        {
            CallbackRecorder::Invoke(method, args);
            if (calls.size() == 1)
                throw std::runtime_error("the app object failed");
            return {};
        }
    };
    auto throwing = std::make_shared<ThrowsFromTheFirst>();
    // Both reports wait for a proxy, so that they are delivered together once one is named.
    Call("SetCallbacks", {BridgeProxyHandle{}});
    ApplyMod("a.mcaddon");
    ApplyMod("..");
    plugin.WaitForIdle();
    // Capturing starts before the proxy is named, because the exception is logged while the
    // reports are being delivered.
    LogCapture log;

    Call("SetCallbacks", {bridge.ImplementInterface(AddonPlugin::CallbackInterface, throwing)});
    plugin.WaitForIdle();

    EXPECT_THAT(throwing->calls, ElementsAre("onSuccess", "onError(The save name \"..\" is not a plain file name.)"));
    EXPECT_EQ(log.Count(LogLevel::Exception, "the app object failed"), 1u);
}

TEST_F(AddonPluginTest, HeldReportsComeOnlyWhenDeliveredAndEachOnce)
{
    // Hold keeps back the report and not the save: the file is there after the wait although
    // nothing was recorded. The refusal of ".." is held in the same way.
    plugin.SetSaveOutcome(PluginSave::Hold);
    ApplyMod("a.mcaddon");
    ApplyMod("..");
    plugin.WaitForIdle();

    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_TRUE(fs::exists(Public("a.mcaddon")));

    // Going back to Ok does not release what is already held: the delivery after it still counts
    // 2.
    plugin.SetSaveOutcome(PluginSave::Ok);
    EXPECT_EQ(plugin.DeliverHeldReports(), 2u);
    plugin.WaitForIdle();
    EXPECT_EQ(plugin.DeliverHeldReports(), 0u);
    plugin.WaitForIdle();

    EXPECT_THAT(recorder->calls, ElementsAre("onSuccess", "onError(The save name \"..\" is not a plain file name.)"));
}

TEST_F(AddonPluginTest, ReportsBeforeTheCallbacksAreNamedAreKeptAndDeliveredInOrderOnceTheyAre)
{
    // An empty proxy handle counts as null and takes away the recorder that the fixture named.
    Call("SetCallbacks", {BridgeProxyHandle{}});
    ApplyMod("a.mcaddon");
    ApplyMod("..");
    plugin.WaitForIdle();
    EXPECT_TRUE(recorder->calls.empty());

    Call("SetCallbacks", {bridge.ImplementInterface(AddonPlugin::CallbackInterface, recorder)});
    // This save is queued after the proxy is named, yet its report must come behind the two that
    // were kept.
    ApplyMod("b.mcaddon");
    plugin.WaitForIdle();
    EXPECT_THAT(recorder->calls,
                ElementsAre("onSuccess", "onError(The save name \"..\" is not a plain file name.)", "onSuccess"));
}

TEST_F(AddonPluginTest, FinishSavesRunsTheQueuedSavesBeforeExit)
{
    ApplyMod("a.mcaddon");
    ApplyMod("b.mcaddon");
    // There is no WaitForIdle in this test: FinishSaves alone has to start the waiting worker and
    // see both saves and their reports through within its time limit.
    EXPECT_EQ(plugin.FinishSaves(std::chrono::seconds(30)), 0u);
    EXPECT_TRUE(fs::exists(Public("a.mcaddon")));
    EXPECT_TRUE(fs::exists(Public("b.mcaddon")));
    EXPECT_THAT(recorder->calls, ElementsAre("onSuccess", "onSuccess"));
}

TEST_F(AddonPluginTest, SaveNamesThatAreNotPlainFileNamesAreRefused)
{
    // Puts a file in the public folder that names such as "." and ".." must leave alone.
    dir.Write("Public/keep", "keep");
    // The zero-byte name needs its explicit length of 3; built from the literal alone it would end
    // at the zero and become "a", a plain name.
    const std::string names[] = {
        ".",
        "..",
        "sub/a.mcaddon",
        "../escaped.mcaddon",
        (dir.Path() / "abs.mcaddon").string(),
        std::string("a\0b", 3),
        "line\nbreak.mcaddon",
        "tab\t.mcaddon",
        "del\x7f.mcaddon",
        "back\\slash.mcaddon",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        recorder->calls.clear();
        // The snapshot covers the whole temporary folder and not just Public, because
        // "../escaped.mcaddon" and the absolute name would both land beside Public.
        auto before = EverythingUnder(dir.Path());

        ApplyMod(name);
        plugin.WaitForIdle();

        ASSERT_EQ(recorder->calls.size(), 1u);
        EXPECT_THAT(recorder->calls[0], HasSubstr("is not a plain file name"));
        EXPECT_EQ(EverythingUnder(dir.Path()), before);
    }
}

TEST_F(AddonPluginTest, WithoutASaveNameTheFileKeepsItsOwnName)
{
    // An empty name is not refused like the names above: the last part of the source path,
    // pack.mcaddon, is used instead.
    ApplyMod("");
    plugin.WaitForIdle();
    EXPECT_THAT(recorder->calls, ElementsAre("onSuccess"));
    EXPECT_TRUE(fs::exists(Public("pack.mcaddon")));
}

TEST_F(AddonPluginTest, ReportsArriveOnThePluginsWorkerThread)
{
    ApplyMod("a.mcaddon");
    ApplyMod("");
    plugin.WaitForIdle();

    ASSERT_EQ(recorder->threads.size(), 2u);
    // WaitForIdle is called on the test's thread, but the saves must still run on the worker, even
    // in the mode where waiting is what starts them.
    for (std::thread::id thread : recorder->threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
        EXPECT_EQ(thread, plugin.WorkerThreadId());
    }
}

TEST_F(AddonPluginTest, WhenWaitedForASaveStartsOnlyInsideWaitForIdle)
{
    ApplyMod("a.mcaddon");
    // Nothing may run yet, or a headless frame would race the worker.
    EXPECT_FALSE(fs::exists(Public("a.mcaddon")));
    EXPECT_TRUE(recorder->calls.empty());

    plugin.WaitForIdle();

    EXPECT_TRUE(fs::exists(Public("a.mcaddon")));
    EXPECT_THAT(recorder->calls, ElementsAre("onSuccess"));
}

TEST(AddonPlugin, AtOnceASaveRunsWithoutBeingWaitedFor)
{
    // Hands the first report to the test through a promise, so the test can block on it without
    // WaitForIdle, which would hide a worker that never starts by itself. A second report would
    // make set_value throw.
    class Signal : public BridgeImplementation {
    public:
        BridgeValue Invoke(const std::string& method, const BridgeArgs&) override
        {
            done.set_value(method);
            return {};
        }
        std::promise<std::string> done;
    };
    TempDir dir;
    dir.Write("pack.mcaddon", "bytes");
    PlatformBridge bridge;
    AddonPlugin plugin({}, dir.Path() / "Public", SerialWorker::Start::AtOnce);
    plugin.Register(bridge);
    auto signal = std::make_shared<Signal>();
    auto reported = signal->done.get_future();
    bridge.CallStatic(AddonPlugin::ClassName, "Init", {bridge.CurrentActivity()});
    bridge.CallStatic(AddonPlugin::ClassName, "SetCallbacks",
                      {bridge.ImplementInterface(AddonPlugin::CallbackInterface, signal)});

    // Only two arguments here: the third one that the fixture passes is optional.
    bridge.CallStatic(AddonPlugin::ClassName, "ApplyMod", {(dir.Path() / "pack.mcaddon").string(), "a.mcaddon"});

    // A generous bound only so that a broken worker fails the test instead of hanging it.
    ASSERT_EQ(reported.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(reported.get(), "onSuccess");
    EXPECT_EQ(ReadAll(dir.Path() / "Public/a.mcaddon"), "bytes");
}

TEST(AddonPlugin, InstalledAppsFollowTheProfileAndTheScript)
{
    // Running with the game present and missing shows that com.example.other depends on the
    // profile's list alone, while GamePackage follows the game flag.
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "game installed" : "game missing");
        TempDir dir;
        PlatformBridge bridge;
        PluginProfile profile;
        profile.gameInstalled = installed;
        profile.installedApps = {"com.example.other"};
        AddonPlugin plugin(profile, dir.Path(), SerialWorker::Start::WhenWaitedFor);
        plugin.Register(bridge);
        auto call = [&](const char* method, const BridgeArgs& args = {}) {
            // AsBool throws for any other type, so each call also checks that the plugin answers
            // with a real bool.
            return bridge.CallStatic(AddonPlugin::ClassName, method, args).AsBool();
        };
        bridge.CallStatic(AddonPlugin::ClassName, "Init", {bridge.CurrentActivity()});

        EXPECT_EQ(call("IsMcpeInstalled"), installed);
        EXPECT_EQ(call("IsAppInstalled", {AddonPlugin::GamePackage}), installed);
        EXPECT_TRUE(call("IsAppInstalled", {"com.example.other"}));
        EXPECT_FALSE(call("IsAppInstalled", {"com.example.absent"}));

        // The change is made after Init and must show in the very next call, in both ways of
        // asking about the game.
        plugin.SetGameInstalled(!installed);
        EXPECT_EQ(call("IsMcpeInstalled"), !installed);
        EXPECT_EQ(call("IsAppInstalled", {AddonPlugin::GamePackage}), !installed);
    }
}

TEST_F(AddonPluginTest, CallsItDoesNotTakeThrowNamingTheMethodAndReportNothing)
{
    // The fixture's plugin has already had Init, so the "before Init" case needs another one. It
    // gets its own bridge because a bridge refuses a second class of the same name.
    PlatformBridge fresh;
    AddonPlugin uninitialised({}, dir.Path() / "Public", SerialWorker::Start::WhenWaitedFor);
    uninitialised.Register(fresh);
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"before Init", [&] { (void)fresh.CallStatic(AddonPlugin::ClassName, "IsMcpeInstalled"); },
         "IsMcpeInstalled: called before Init"},
        {"one argument", [&] { (void)Call("ApplyMod", {"only a path"}); },
         "ApplyMod: expected 2 to 3 arguments, got 1"},
        {"save name no string",
         [&] {
             (void)Call("ApplyMod", {"path", 3});
         },
         "ApplyMod: expected a string, got int"},
        {"Init without activity", [&] { (void)Call("Init", {nullptr}); }, "Init: expected the activity, got null"},
        {"callbacks of another interface",
         [&] {
             // The interface has to be registered first, or ImplementInterface would throw about
             // an unknown interface before SetCallbacks is reached.
             bridge.RegisterInterface("com.example.Other", {"onSuccess"});
             (void)Call("SetCallbacks", {bridge.ImplementInterface("com.example.Other", recorder)});
         },
         "SetCallbacks: expected a proxy of com.mcpe.mcplugin.McPluginCallback"},
        {"no such method", [&] { (void)Call("RemoveMod", {"x"}); }, "has no static method RemoveMod"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the call returns normally. An exception of another type is not
            // caught below and fails the test as well.
            ADD_FAILURE() << "no exception";
        } catch (const BridgeError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
    plugin.WaitForIdle();
    EXPECT_TRUE(recorder->calls.empty());
    // The one Init counted is the fixture's; the refused call with a null activity must not add to
    // it.
    EXPECT_EQ(plugin.InitCount(), 1u);
}

TEST(AddonPlugin, PublicFolderComesFromTheCommandLineThenTheProfileThenTheDesktop)
{
    struct Case {
        const char* commandLine;
        const char* profileDir;
        const char* xdg;
        const char* home;
        const char* folder;
    };
    // Each of the first four rows drops the strongest remaining source, so the next one has to
    // win. An empty and a null xdg mean the same, and only the home folder gets a part added:
    // /home/u becomes /home/u/Downloads.
    const Case cases[] = {
        {"/cli", "/profile", "/xdg", "/home/u", "/cli"},
        {"", "/profile", "/xdg", "/home/u", "/profile"},
        {"", "", "/xdg", "/home/u", "/xdg"},
        {"", "", "", "/home/u", "/home/u/Downloads"},
        {"", "", nullptr, "/home/u", "/home/u/Downloads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        PluginProfile profile;
        profile.publicDir = c.profileDir;
        EXPECT_EQ(AddonPlugin::ChoosePublicFolder(c.commandLine, profile, c.xdg, c.home), fs::path(c.folder));
    }
}

} // namespace
} // namespace platform
