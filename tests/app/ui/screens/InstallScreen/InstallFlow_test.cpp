#include "app/ui/screens/InstallScreen/InstallFlow.h"

#include "app/mods/MinecraftPlugin.h"
#include "support/LogCapture.h"
#include "tests/app/support/CoreScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using apptest::AddonBytes;
using apptest::CoreScene;
using apptest::FilesUnder;
using apptest::HeadlessRun;
using apptest::ReadFile;
using CoreV2::UI::InstallScreen::InstallFlow;
using platform::Time;
using ::testing::Contains;
using ::testing::Not;
using ::testing::StartsWith;
using Strings = std::vector<std::string>;

// The core scene with three mods, the last of which has no save name, then any `more` (not packaged); the install
// handlers as the page runs them.
struct InstallRun {
    explicit InstallRun(const Strings& more = {})
        : scene(run, [&more] {
              Strings catalogue{"01_Dragons.mcaddon", "02_Cars.mcaddon", "Broken.mcaddon"};
              catalogue.insert(catalogue.end(), more.begin(), more.end());
              return catalogue;
          }())
    {
        run.Package("01_Dragons.mcaddon", AddonBytes('1'));
        run.Package("02_Cars.mcaddon", AddonBytes('2'));
        run.Package("Broken.mcaddon", AddonBytes('b'));
    }

    // After start-up (sound on, callbacks registered): the install page of `modId` over the main menu.
    void OpenInstallPage(int modId)
    {
        run.RunUntil(0.6);
        scene.wm->ShowMainScreen();
        scene.wm->ShowInstallModScreen(modId);
    }
    bool Copied(const std::string& fileName) const { return std::filesystem::exists(run.PrivateAddon(fileName)); }

    HeadlessRun run;
    CoreScene scene;
    InstallFlow flow{run.engine, *scene.wm, *scene.sounds, *scene.core, *scene.bridge};
};

// The add-on is checked and copied on the background worker, which a headless frame waits for first: the result page
// opens and the copy is opened in the frame after the tap, the page staying until then.
TEST(InstallFlow, AutomaticWithTheGameCopiesOnTheWorkerThenShowsTheResultAndOpensTheCopy)
{
    InstallRun app;
    app.OpenInstallPage(0);

    app.flow.OnInstallAutoButtonClick(0);
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install"}));
    EXPECT_FALSE(app.Copied("01_Dragons.mcaddon"));
    EXPECT_TRUE(app.run.opener.OpenedFiles().empty());
    EXPECT_NE(app.scene.bridge->Preparing(), nullptr);

    app.run.RunFrame();
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "InstallResult"}));
    EXPECT_EQ(app.scene.Active(), Strings{"InstallResult"});
    EXPECT_EQ(ReadFile(app.run.PrivateAddon("01_Dragons.mcaddon")), app.run.Packaged("01_Dragons.mcaddon"));
    EXPECT_EQ(app.run.opener.OpenedFiles(), Strings{app.scene.bridge->AddonsPath() + "01_Dragons.mcaddon"});
    EXPECT_EQ(app.scene.bridge->Preparing(), nullptr);
}

// A hand-over whose install cannot be noted down says so over the result page.
TEST(InstallFlow, AutomaticThatCannotBeRecordedSaysSo)
{
    InstallRun app;
    app.OpenInstallPage(0);
    EXPECT_FALSE(app.scene.bridge->IsInstalled("01_Dragons.mcaddon"));
    app.run.dir.Write("data/installed_addons.json/in_the_way", "");

    app.flow.OnInstallAutoButtonClick(0);
    app.run.RunFrame();
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "InstallResult", "Message"}));
    EXPECT_EQ(app.scene.Inits(PageType::Message), Strings{"msg_not_recorded"});
    EXPECT_FALSE(app.run.opener.OpenedFiles().empty());
}

TEST(InstallFlow, AutomaticWithoutTheGameShowsNotInstalledOverTheInstallPageAndCopiesNothing)
{
    struct Case {
        const char* what;
        bool resultPageShownBefore;
    };
    const Case cases[] = {{"first install of the run", false}, {"after an install showed the result page", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstallRun app;
        if (c.resultPageShownBefore) {
            app.OpenInstallPage(1);
            app.flow.OnInstallAutoButtonClick(1);
            app.run.RunFrame();
            app.scene.wm->GoBack();
            app.scene.wm->ShowInstallModScreen(0);
        } else {
            app.OpenInstallPage(0);
        }
        const Strings opened = app.run.opener.OpenedFiles();
        app.run.plugin->SetGameInstalled(false);

        app.flow.OnInstallAutoButtonClick(0);
        app.run.RunUntil(Time::TimeSinceStart() + 0.5);
        EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install", "Message"}));
        EXPECT_EQ(app.scene.Active(), (Strings{"Install", "Message"}));
        EXPECT_EQ(app.scene.Inits(PageType::Message), Strings{"msg_not_installed"});
        EXPECT_FALSE(app.Copied("01_Dragons.mcaddon"));
        EXPECT_EQ(app.run.opener.OpenedFiles(), opened);
    }
}

TEST(InstallFlow, ManualLogsTheNamesShowsTheSavingPageAndCopiesAfterATenthOfASecond)
{
    InstallRun app;
    app.OpenInstallPage(0);
    LogCapture log;
    const double clicked = Time::TimeSinceStart();

    app.flow.OnInstallManuallyButtonClick(0, nullptr);
    EXPECT_EQ(log.Lines(), Strings{"[info] 01_Dragons.mcaddon Dragons .mcaddon"});
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install", "Saving"}));
    EXPECT_EQ(app.scene.Active(), (Strings{"Install", "Saving"}));

    while (Time::TimeSinceStart() < clicked + 0.1 - HeadlessRun::Frame / 2) {
        app.run.RunFrame();
        ASSERT_FALSE(app.Copied("01_Dragons.mcaddon")) << "at " << Time::TimeSinceStart() - clicked << " s";
    }
    app.run.RunFrames(2);
    const std::string packaged = app.run.Packaged("01_Dragons.mcaddon");
    EXPECT_EQ(ReadFile(app.run.PrivateAddon("01_Dragons.mcaddon")), packaged);

    // The plugin saves under the save name and reports; the core then ends the install.
    app.run.RunFrame();
    EXPECT_EQ(FilesUnder(app.run.PublicRoot()), (std::map<std::string, std::string>{{"Dragons .mcaddon", packaged}}));
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install", "InstallResult", "Message"}));
}

// A catalogue entry whose name gives no save name cannot be saved: the person is told, and nothing is copied.
TEST(InstallFlow, ManualWithoutASaveNameSaysSoAndCopiesNothing)
{
    InstallRun app;
    app.OpenInstallPage(2);
    ASSERT_FALSE(app.scene.source->IsPlaying());
    LogCapture log;

    app.flow.OnInstallManuallyButtonClick(2, nullptr);
    EXPECT_TRUE(app.scene.source->IsPlaying()) << "no click";
    EXPECT_THAT(log.Lines(), Contains(StartsWith("[error] The add-on Broken.mcaddon cannot be saved: ")));
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install", "Message"}));
    EXPECT_EQ(app.scene.Inits(PageType::Message), Strings{"msg_no_save_name"});
    EXPECT_EQ(app.scene.Page(PageType::Saving), nullptr);

    app.run.RunUntil(Time::TimeSinceStart() + 0.5);
    EXPECT_TRUE(FilesUnder(app.run.PrivateRoot()).empty());
    EXPECT_TRUE(FilesUnder(app.run.PublicRoot()).empty());
    EXPECT_TRUE(app.run.opener.OpenedFiles().empty());
}

// A copy that fails never leaves the user looking at a popup that cannot close or at a success that is none.
TEST(InstallFlow, ACopyThatFailsEndsWithAMessageSayingSoAndTheCauseInTheLog)
{
    struct Case {
        const char* what;
        int modId;
        std::string cause;
        bool blockAddonsFolder;
    };
    const Case cases[] = {
        {"packaged file missing", 3, "Cannot copy the add-on 04_Missing.mcaddon:", false},
        {"add-ons folder unusable", 0, "Cannot copy the add-on 01_Dragons.mcaddon:", true},
        {"name that is not a plain file name", 4, "The add-on file name \"a/b_c.d\" is not a plain file name", false},
    };
    for (bool automatic : {false, true}) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (automatic ? ", automatic" : ", manual"));
            InstallRun app({"04_Missing.mcaddon", "a/b_c.d"});
            if (c.blockAddonsFolder)
                app.run.dir.Write("data/addons", "a file where the folder belongs");
            app.OpenInstallPage(c.modId);
            LogCapture log;

            if (automatic)
                app.flow.OnInstallAutoButtonClick(c.modId);
            else
                app.flow.OnInstallManuallyButtonClick(c.modId, nullptr);
            app.run.RunUntil(Time::TimeSinceStart() + 0.3);

            // The automatic way refuses over the install page: the result page never opens beneath a refusal.
            const Strings expected = automatic ? Strings{"MainMenu", "Install", "Message"}
                                               : Strings{"MainMenu", "Install", "InstallResult", "Message"};
            EXPECT_EQ(app.scene.Stack(), expected);
            const std::string reason = automatic ? "[error] The add-on could not be handed to the game: "
                                                 : "[error] The add-on could not be saved: ";
            EXPECT_THAT(log.Lines(), Contains(StartsWith(reason + c.cause)));
            EXPECT_EQ(app.scene.Inits(PageType::Message).back(), automatic ? "msg_not_copied" : "file_save_failed");
            EXPECT_THAT(app.scene.Active(), Contains("Message"));
            EXPECT_THAT(app.scene.Active(), Not(Contains("Saving"))) << "the saving popup stays up";
            EXPECT_TRUE(app.run.opener.OpenedFiles().empty());
            EXPECT_TRUE(FilesUnder(app.run.PublicRoot()).empty());
        }
    }
}

} // namespace
