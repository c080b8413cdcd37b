#include "app/mods/MinecraftPlugin.h"

#include "support/LogCapture.h"
#include "tests/app/support/AddonBridge.h"
#include "tests/app/support/CoreScene.h"
#include "tests/app/support/HeadlessRun.h"
#include "tests/platform/net/LocalHttpServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using apptest::AddAddonBridge;
using apptest::AddonBytes;
using apptest::FilesUnder;
using apptest::HeadlessRun;
using apptest::ReadFile;
using ::testing::HasSubstr;
using Strings = std::vector<std::string>;
using Install = std::function<void(MinecraftPlugin&)>;

Strings Errors(const LogCapture& log)
{
    Strings errors;
    for (auto& line : log.Lines()) {
        if (line.starts_with("[error] "))
            errors.push_back(line);
    }
    return errors;
}

std::string RefusedUrl(const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + path;
}

// Stands in for the platform-side plugin class: writes down the arguments of every "ApplyMod", each as its text, or
// as <type> when it is not a string.
class ApplyModRecorder {
public:
    explicit ApplyModRecorder(platform::PlatformBridge& bridge)
    {
        bridge.RegisterInterface(platform::AddonPlugin::CallbackInterface, {"onSuccess", "onError"});
        platform::BridgeClass type;
        type.name = platform::AddonPlugin::ClassName;
        type.constructor = [](const platform::BridgeArgs&) { return platform::BridgeMethods{}; };
        auto nothing = [](const platform::BridgeArgs&) -> platform::BridgeValue { return {}; };
        type.staticMethods = {
            {"Init", nothing},
            {"SetCallbacks", nothing},
            {"ApplyMod",
             [this](const platform::BridgeArgs& args) -> platform::BridgeValue {
                 Strings shown;
                 for (auto& arg : args)
                     shown.push_back(arg.TypeName() == "string" ? arg.AsString()
                                                                : "<" + std::string(arg.TypeName()) + ">");
                 calls.push_back(shown);
                 return {};
             }},
        };
        bridge.RegisterClass(std::move(type));
    }

    std::vector<Strings> calls;
};

TEST(MinecraftPlugin, TheCoreObjectCarriesTheBoundBridgeWhichInitsThePluginOnce)
{
    HeadlessRun run;
    apptest::CoreScene scene(run, {});
    EXPECT_EQ(&scene.bridge->Owner(), run.engine.Find("Core"));
    // The core registers the save reports half a second in, through the same bridge; later calls use that plugin.
    run.RunUntil(0.6);
    scene.bridge->CheckMcpeInstalled();
    EXPECT_EQ(run.plugin->InitCount(), 1u);
}

TEST(MinecraftPlugin, AddonsPathEndsWithASlashAndAutomaticInstallOpensThePrivateCopy)
{
    HeadlessRun run;
    auto& bridge = AddAddonBridge(run);
    const std::string root = (run.dir.Path() / "data").string();
    EXPECT_EQ(bridge.PersistPath(), root);
    EXPECT_EQ(bridge.AddonsPath(), root + "/addons/");

    bridge.AddModFromApp("x.mcaddon");
    // Checked and copied on the background worker, which the next frame waits for.
    run.RunFrame();
    EXPECT_EQ(run.opener.OpenedFiles(), Strings{root + "/addons/x.mcaddon"});
    EXPECT_EQ(ReadFile(run.PrivateAddon("x.mcaddon")), run.Packaged("x.mcaddon"));
}

// Opening the saved copy records nothing and needs the copy itself: one that is gone, or is a folder, opens nothing.
TEST(MinecraftPlugin, OpenSavedCopyOpensThePrivateCopyOnlyWhileItIsThere)
{
    struct Case {
        const char* what;
        const char* written;
        bool opened;
    };
    const Case cases[] = {
        {"the copy", "data/addons/x.mcaddon", true},
        {"gone", nullptr, false},
        {"a folder in its place", "data/addons/x.mcaddon/inside", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        auto& bridge = AddAddonBridge(run);
        if (c.written)
            run.dir.Write(c.written, AddonBytes('x'));
        Strings failures;
        platform::Status opened =
            bridge.OpenSavedCopy("x.mcaddon", [&failures](const std::string& cause) { failures.push_back(cause); });
        EXPECT_EQ(opened.Ok(), c.opened);
        if (!c.opened) {
            EXPECT_EQ(opened.GetError().kind, platform::ErrorKind::Missing);
        }
        EXPECT_EQ(run.opener.OpenedFiles().size(), c.opened ? 1u : 0u);
        EXPECT_FALSE(bridge.InstalledEntry("x.mcaddon")) << "nothing recorded";
    }
    HeadlessRun run;
    auto& bridge = AddAddonBridge(run);
    run.dir.Write("data/addons/x.mcaddon", AddonBytes('x'));
    run.opener.SetRecordedFailure("nothing handles it");
    Strings failures;
    ASSERT_TRUE(
        bridge.OpenSavedCopy("x.mcaddon", [&failures](const std::string& cause) { failures.push_back(cause); }));
    run.RunFrame();
    EXPECT_EQ(failures, Strings{"nothing handles it"}) << "told on the UI thread";
}

TEST(MinecraftPlugin, InstallingAgainRewritesThePrivateCopyFromThePackagedFile)
{
    const std::map<std::string, Install> ways{
        {"automatic", [](MinecraftPlugin& b) { b.AddModFromApp("x.mcaddon"); }},
        {"manual", [](MinecraftPlugin& b) { b.AddModFromAppManually("x.mcaddon", "x .mcaddon"); }},
    };
    for (auto& [way, install] : ways) {
        SCOPED_TRACE(way);
        HeadlessRun run;
        auto& bridge = AddAddonBridge(run);
        install(bridge);
        run.RunFrame();
        run.dir.Write("data/addons/x.mcaddon", "changed since");
        run.Package("x.mcaddon", AddonBytes('y'));
        install(bridge);
        run.RunFrame();
        EXPECT_EQ(FilesUnder(run.PrivateAddon("")),
                  (std::map<std::string, std::string>{{"x.mcaddon", AddonBytes('y')}}));
    }
}

TEST(MinecraftPlugin, MissingPackagedAddonLogsOneErrorAndKeepsTheEarlierCopy)
{
    const std::map<std::string, Install> ways{
        {"automatic", [](MinecraftPlugin& b) { b.AddModFromApp("gone.mcaddon"); }},
        {"manual", [](MinecraftPlugin& b) { b.AddModFromAppManually("gone.mcaddon", "gone .mcaddon"); }},
    };
    for (auto& [way, install] : ways) {
        SCOPED_TRACE(way);
        HeadlessRun run;
        run.dir.Write("data/addons/gone.mcaddon", "earlier copy");
        auto& bridge = AddAddonBridge(run);
        LogCapture log;
        install(bridge);
        // A save asked for would run here.
        run.RunFrame();

        Strings errors = Errors(log);
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Lines());
        EXPECT_THAT(errors[0], HasSubstr("gone.mcaddon"));
        EXPECT_EQ(ReadFile(run.PrivateAddon("gone.mcaddon")), "earlier copy");
        EXPECT_TRUE(run.opener.OpenedFiles().empty());
        EXPECT_TRUE(FilesUnder(run.PublicRoot()).empty()) << "ApplyMod was called";
    }
}

// The check's notes on what looks odd belong to an add-on that is installed; a damaged one is only refused.
TEST(MinecraftPlugin, ADamagedPackagedAddonIsRefusedWithoutItsNotesAsIfInstalled)
{
    HeadlessRun run;
    run.Package("odd.mcaddon", ReadFile(std::filesystem::path(MODSHELF_SOURCE_DIR) /
                                        "tests/fixtures/addons/pack_without_manifest.mcaddon"));
    auto& bridge = AddAddonBridge(run);
    LogCapture log;
    bridge.AddModFromApp("odd.mcaddon");
    run.RunFrame();

    Strings errors = Errors(log);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_THAT(errors[0], HasSubstr("odd.mcaddon is damaged: the archive holds no pack"));
    for (const std::string& line : log.Lines())
        EXPECT_THAT(line, ::testing::Not(HasSubstr("installed all the same")));
    EXPECT_TRUE(run.opener.OpenedFiles().empty());
}

TEST(MinecraftPlugin, NamesThatAreNotPlainAreRefusedWithAnErrorAndNothingIsWritten)
{
    LocalHttpServer server(std::map<std::string, LocalHttpServer::Route>{});
    const std::map<std::string, std::function<void(MinecraftPlugin&, const std::string&)>> ways{
        {"automatic", [](MinecraftPlugin& b, const std::string& name) { b.AddModFromApp(name); }},
        {"manual", [](MinecraftPlugin& b, const std::string& name) { b.AddModFromAppManually(name, "saved.mcaddon"); }},
        {"network", [&](MinecraftPlugin& b, const std::string& name) { b.AddModFromNetwork(server.Url("/a"), name); }},
    };
    for (const std::string name : {"", ".", "..", "a/b"}) {
        for (auto& [way, install] : ways) {
            SCOPED_TRACE(way + " \"" + name + "\"");
            HeadlessRun run;
            // Somewhere "a/b" could lead, were it taken as a path.
            run.Package("a/b", "nested");
            run.dir.Write("data/addons/a/keep", "kept");
            const auto before = FilesUnder(run.PrivateRoot());
            auto& bridge = AddAddonBridge(run);
            LogCapture log;
            install(bridge, name);
            run.RunUntil(0.3);

            EXPECT_EQ(Errors(log).size(), 1u) << ::testing::PrintToString(log.Lines());
            EXPECT_EQ(FilesUnder(run.PrivateRoot()), before);
            EXPECT_TRUE(run.opener.OpenedFiles().empty());
            EXPECT_TRUE(FilesUnder(run.PublicRoot()).empty());
        }
    }
    EXPECT_EQ(server.RequestsSeen(), 0);
}

TEST(MinecraftPlugin, ManualInstallMakesThePluginSaveTheFileByteForByteUnderTheSaveName)
{
    HeadlessRun run;
    auto& bridge = AddAddonBridge(run);
    // Written on the plugin's worker, read after the frame has waited for it.
    Strings reports;
    bridge.SetCallbacks([&] { reports.push_back("success"); },
                        [&](const std::string& error) { reports.push_back("error " + error); });
    bridge.AddModFromAppManually("x.mcaddon", "x .mcaddon");
    // A frame for the copy on the background worker, one for the plugin's save.
    run.RunFrames(2);
    EXPECT_EQ(FilesUnder(run.PublicRoot()),
              (std::map<std::string, std::string>{{"x .mcaddon", run.Packaged("x.mcaddon")}}));
    EXPECT_EQ(reports, Strings{"success"});
}

TEST(MinecraftPlugin, ApplyModAlwaysGetsSourceSaveNameAndProviderAuthorityAsStrings)
{
    LocalHttpServer server({{"/dl.mcaddon", {LocalHttpServer::Response("200 OK", AddonBytes('d'))}}});
    struct Case {
        const char* what;
        std::function<void(HeadlessRun&, MinecraftPlugin&)> install;
        std::string modName;
        std::string saveName;
    };
    const Case cases[] = {
        {"manual", [](auto&, auto& b) { b.AddModFromAppManually("x.mcaddon", "x .mcaddon"); }, "x.mcaddon",
         "x .mcaddon"},
        {"network, already in the folder",
         [&](HeadlessRun& run, MinecraftPlugin& b) {
             run.dir.Write("data/addons/there.mcaddon", AddonBytes('h'));
             b.AddModFromNetwork(server.Url("/there.mcaddon"), "there.mcaddon");
         },
         "there.mcaddon", ""},
        {"network, downloaded", [&](auto&, auto& b) { b.AddModFromNetwork(server.Url("/dl.mcaddon"), "dl.mcaddon"); },
         "dl.mcaddon", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run({.addonPlugin = false, .packageName = "org.example.shelf"});
        ApplyModRecorder recorder(run.bridge);
        auto& bridge = AddAddonBridge(run);
        c.install(run, bridge);
        run.RunUntil(0.5);
        EXPECT_EQ(recorder.calls,
                  (std::vector<Strings>{{bridge.AddonsPath() + c.modName, c.saveName, "org.example.shelf.provider"}}));
    }
}

TEST(MinecraftPlugin, DownloadWritesAndStoresOnlyWhatTheServerSent)
{
    const std::string body = AddonBytes('d');
    LocalHttpServer server({{"/ok", {LocalHttpServer::Response("200 OK", body)}},
                            {"/short", {"HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + body.substr(0, 10)}}});
    struct Case {
        const char* what;
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {"200 with a body", server.Url("/ok"), true},
        {"body cut short", server.Url("/short"), false},
        {"404", server.Url("/missing"), false},
        {"refused connection", RefusedUrl("/ok"), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessRun run;
        auto& bridge = AddAddonBridge(run);
        std::vector<bool> completed;
        std::vector<float> progress;
        bridge.OnDownloadCompleted.AddListener([&](bool status) { completed.push_back(status); });
        bridge.OnDownloadProgress.AddListener([&](float share) {
            EXPECT_TRUE(completed.empty()) << "progress after the end";
            EXPECT_GE(share, 0.0f);
            EXPECT_LE(share, 1.0f);
            progress.push_back(share);
        });
        bridge.AddModFromNetwork(c.url, "dl.mcaddon");
        EXPECT_FALSE(progress.empty()) << "no progress while the download runs";
        run.RunUntil(0.5);

        EXPECT_EQ(completed, std::vector<bool>{c.ok});
        if (c.ok) {
            EXPECT_EQ(ReadFile(run.PrivateAddon("dl.mcaddon")), body);
            EXPECT_EQ(run.prefs.GetString("lastModName"), "dl.mcaddon");
            EXPECT_FALSE(platform::PreferencesStore(run.PrefsFile()).HasKey("lastModName")) << "flushed";
        } else {
            EXPECT_TRUE(FilesUnder(run.PrivateAddon("")).empty());
            EXPECT_FALSE(run.prefs.HasKey("lastModName"));
        }
    }
}

TEST(MinecraftPlugin, NetworkAddonAlreadyInTheFolderIsSavedAtOnceWithoutADownload)
{
    LocalHttpServer server({{"/there.mcaddon", {LocalHttpServer::Response("200 OK", AddonBytes('n'))}}});
    HeadlessRun run;
    run.dir.Write("data/addons/there.mcaddon", AddonBytes('h'));
    auto& bridge = AddAddonBridge(run);
    int events = 0;
    bridge.OnDownloadCompleted.AddListener([&](bool) { ++events; });
    bridge.OnDownloadProgress.AddListener([&](float) { ++events; });

    bridge.AddModFromNetwork(server.Url("/there.mcaddon"), "there.mcaddon");
    // Checked on the background worker first.
    run.RunFrame();
    run.plugin->WaitForIdle();
    EXPECT_EQ(FilesUnder(run.PublicRoot()), (std::map<std::string, std::string>{{"there.mcaddon", AddonBytes('h')}}));

    run.RunUntil(0.5);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(server.RequestsSeen(), 0);
    EXPECT_FALSE(run.prefs.HasKey("lastModName"));
    EXPECT_EQ(ReadFile(run.PrivateAddon("there.mcaddon")), AddonBytes('h'));
}

TEST(MinecraftPlugin, ADamagedDownloadIsNotSavedButRemovedWithTheProblemReported)
{
    const std::string damaged =
        ReadFile(std::filesystem::path(MODSHELF_SOURCE_DIR) / "tests/fixtures/addons/bad_uuid.mcaddon");
    LocalHttpServer server({{"/dl.mcaddon", {LocalHttpServer::Response("200 OK", damaged)}}});
    HeadlessRun run;
    auto& bridge = AddAddonBridge(run);
    Strings reports;
    bridge.SetCallbacks([&] { reports.push_back("success"); },
                        [&](const std::string& error) { reports.push_back("error " + error); });
    LogCapture log;
    bridge.AddModFromNetwork(server.Url("/dl.mcaddon"), "dl.mcaddon");
    run.RunUntil(0.5);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_THAT(reports[0], HasSubstr("dl.mcaddon is damaged: Fixture_BP/manifest.json: header.uuid is not a UUID"));
    EXPECT_EQ(Errors(log).size(), 1u) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(FilesUnder(run.PrivateAddon("")).empty());
    EXPECT_TRUE(FilesUnder(run.PublicRoot()).empty());
}

} // namespace
