#include "app/core/AppCore.h"

#include "app/catalogue/FavouriteAddons.h"
#include "app/mods/MinecraftPlugin.h"
#include "support/LogCapture.h"
#include "tests/app/support/CoreScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using apptest::CoreScene;
using apptest::HeadlessRun;
using platform::PluginSave;
using Strings = std::vector<std::string>;

// A launch of the core scene, before its first frame.
struct Launch {
    Launch() { run.Package("01_Dragons.mcaddon", apptest::AddonBytes('1')); }

    HeadlessRun run;
    CoreScene scene{run, {"01_Dragons.mcaddon", "02_Cars.mcaddon"}};
};

TEST(AppCore, StartRestoresTheSoundLevelAndWritesItWithoutFlushing)
{
    struct Case {
        const char* what;
        std::optional<float> stored;
        std::optional<std::string> storedSwitch;
        float level;
        bool soundOn;
    };
    const Case cases[] = {
        {"first launch, empty store", std::nullopt, std::nullopt, 1.0f, true},
        {"stored 0.0", 0.0f, std::nullopt, 0.0f, false},
        {"switched off at level 1", 1.0f, "false", 1.0f, false},
        {"switched on at level 0: on, and silent", 0.0f, "true", 0.0f, true},
        {"switched off, no level stored", std::nullopt, "false", 1.0f, false},
        {"a switch it cannot read: the level decides", 1.0f, "off", 1.0f, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch app;
        if (c.stored)
            app.run.prefs.SetFloat("soundLv", *c.stored);
        if (c.storedSwitch)
            app.run.prefs.SetString("soundOn", *c.storedSwitch);
        app.run.prefs.Flush();
        // The flag is the process's: start from the other value, so that only the start-up can set it right.
        app.scene.sounds->SetIsSoundOn(!c.soundOn);
        app.run.RunFrame();

        EXPECT_EQ(app.scene.sounds->SoundLevel(), c.level);
        EXPECT_EQ(app.scene.sounds->IsSoundOn(), c.soundOn);
        EXPECT_EQ(app.scene.source->Volume(), c.level);
        EXPECT_EQ(app.run.prefs.GetFloat("soundLv", -1.0f), c.level);
        EXPECT_EQ(app.run.prefs.GetString("soundOn", "absent"), c.storedSwitch.value_or("absent")) << "rewritten";
        if (!c.stored) {
            EXPECT_TRUE(app.run.prefs.HasUnsavedChanges());
            EXPECT_FALSE(platform::PreferencesStore(app.run.PrefsFile()).HasKey("soundLv")) << "flushed";
        }
    }
}

TEST(AppCore, StartAppliesTheStoredLocaleAndKeepsTheStartLocaleForAnUnknownCode)
{
    struct Case {
        std::optional<std::string> stored;
        std::string selected;
        bool warned;
    };
    const Case cases[] = {{std::nullopt, "en", false}, {"de", "de", false}, {"xx", "en", true}, {"", "en", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(nothing stored)"));
        Launch app;
        LogCapture log;
        if (c.stored)
            app.run.prefs.SetString("locale", *c.stored);
        app.run.RunFrame();
        const auto& selected = app.run.localization.SelectedLocale();
        EXPECT_EQ(selected ? selected->code : "none", c.selected);
        const std::string warning = "[warning] The stored language \"" + c.stored.value_or("") + "\" is not available";
        EXPECT_EQ(std::ranges::any_of(log.Lines(), [&](const std::string& l) { return l.starts_with(warning); }),
                  c.warned);
        EXPECT_EQ(app.run.prefs.HasKey("locale"), c.stored.has_value()) << "nothing stored at start";
    }
}

TEST(AppCore, CallbacksAreRegisteredAtHalfASecondAndNotBefore)
{
    const std::string registered = "[info] The add-on plugin reports saves through com.mcpe.mcplugin.McPluginCallback.";
    Launch app;
    LogCapture log;
    while (platform::Time::TimeSinceStart() < 0.5 - HeadlessRun::Frame / 2) {
        app.run.RunFrame();
        ASSERT_EQ(app.run.plugin->InitCount(), 0u) << "at " << platform::Time::TimeSinceStart();
    }
    app.run.RunFrames(2);
    EXPECT_EQ(app.run.plugin->InitCount(), 1u);
    app.run.RunUntil(2.0);
    const Strings lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), registered), 1);
}

TEST(AppCore, SaveReportsFromThePluginThreadChangePagesOnTheUiThreadAtTheNextDispatch)
{
    struct Case {
        const char* what;
        PluginSave save;
        std::string errorText;
        std::string message;
        Strings errors;
    };
    const Case cases[] = {
        {"success", PluginSave::Ok, "", "file_saved", {}},
        {"failure",
         PluginSave::Error,
         "disk full",
         "file_save_failed",
         {"[error] The add-on could not be saved: disk full"}},
    };
    const Strings saving{"MainMenu", "Install", "Saving"};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Launch app;
        app.run.RunUntil(0.6);
        auto& wm = *app.scene.wm;
        wm.ShowMainScreen();
        wm.ShowInstallModScreen(0);
        wm.ShowSavingPopup();
        ASSERT_EQ(app.scene.Stack(), saving);
        app.run.plugin->SetSaveOutcome(c.save, c.errorText);
        LogCapture log;

        app.scene.bridge->AddModFromAppManually("01_Dragons.mcaddon", "Dragons .mcaddon");
        // The copy is made on the background worker and handed to the plugin in the next frame; the plugin saves and
        // reports on its worker, and the app only queues the report.
        app.run.RunFrame();
        app.run.plugin->WaitForIdle();
        EXPECT_EQ(app.scene.Stack(), saving);
        EXPECT_EQ(app.scene.Page(PageType::Message), nullptr);

        app.run.RunFrame();
        EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install", "InstallResult", "Message"}));
        EXPECT_EQ(app.scene.Active(), (Strings{"Message", "InstallResult"}));
        EXPECT_EQ(app.scene.Inits(PageType::Message), (Strings{c.message, c.message}));
        for (PageType type :
             {PageType::MainMenu, PageType::Install, PageType::Saving, PageType::InstallResult, PageType::Message}) {
            for (auto& init : app.scene.Page(type)->inits)
                EXPECT_EQ(init.thread, std::this_thread::get_id()) << ToString(type);
        }
        Strings errors;
        for (auto& line : log.Lines()) {
            if (line.starts_with("[error] "))
                errors.push_back(line);
        }
        EXPECT_EQ(errors, c.errors);
    }
}

// A save that reached the public folder but could not be noted down says so: the add-on will not show as
// installed. A record is written whole or not at all, and a non-empty folder in its place cannot be replaced.
TEST(AppCore, ASaveThatCannotBeRecordedSaysSo)
{
    Launch app;
    app.run.RunUntil(0.6);
    auto& wm = *app.scene.wm;
    wm.ShowMainScreen();
    wm.ShowInstallModScreen(0);
    wm.ShowSavingPopup();
    MinecraftPlugin& bridge = *app.scene.bridge;
    // Read once, as the list's badges read it, before the record's place is taken.
    EXPECT_FALSE(bridge.IsInstalled("01_Dragons.mcaddon"));
    app.run.dir.Write("data/installed_addons.json/in_the_way", "");

    bridge.AddModFromAppManually("01_Dragons.mcaddon", "Dragons .mcaddon");
    app.run.RunFrames(3);
    EXPECT_EQ(app.scene.Stack(), (Strings{"MainMenu", "Install", "InstallResult", "Message"}));
    // Hiding the saving popup shows "File saved" first; the message then says what it is.
    EXPECT_EQ(app.scene.Inits(PageType::Message), (Strings{"file_saved", "msg_saved_not_recorded"}));
    EXPECT_FALSE(bridge.LastSaveRecorded());
}

TEST(AppCore, GetModDescriptionGivesTheEntryOrThrowsOutOfRange)
{
    Launch app;
    EXPECT_EQ(app.scene.core->GetModDescription(0).fileName, "01_Dragons.mcaddon");
    EXPECT_EQ(app.scene.core->GetModDescription(1).fileName, "02_Cars.mcaddon");
    for (int id : {-1, 2, INT_MAX, INT_MIN})
        EXPECT_THROW((void)app.scene.core->GetModDescription(id), std::out_of_range) << id;
}

} // namespace

// Whichever version was installed, and however: a saved file and one handed to the game both count; a recorded file
// the catalogue no longer lists does not.
TEST(AppCore, InstalledOrSavedIdsNameTheRecordedBuiltInEntriesByFileName)
{
    HeadlessRun run;
    run.dir.Write("data/installed_addons.json", R"({"addons": [
        {"file": "02_Cars.mcaddon", "sha256": "old", "way": "manual", "time": "2024-01-01T00:00:00Z"},
        {"file": "01_Dragons.mcaddon", "sha256": "any", "way": "automatic", "time": "2024-01-01T00:00:00Z"},
        {"file": "09_Gone.mcaddon", "sha256": "any", "way": "manual", "time": "2024-01-01T00:00:00Z"}]})");
    CoreScene scene{run, {"01_Dragons.mcaddon", "02_Cars.mcaddon", "03_Ships.mcaddon"}};
    EXPECT_EQ(scene.core->InstalledOrSavedIds(), (SearchIdSet{"01_Dragons.mcaddon", "02_Cars.mcaddon"}));
}

// Read once, though the scene loader's check binds too: a damaged value is told once.
TEST(AppCore, TheInstallerBindsTheStoredFavouritesReadOnce)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged" : "whole");
        HeadlessRun run;
        run.prefs.SetString("favouriteAddons", damaged ? "[\"wyverns\"" : R"(["wyverns"])");
        LogCapture log;
        CoreScene scene{run, {"01_Dragons.mcaddon"}};
        auto* favourites = run.engine.Container().Resolve<FavouriteAddons>();
        ASSERT_NE(favourites, nullptr);
        EXPECT_EQ(favourites->Ids(), damaged ? SearchIdSet{} : SearchIdSet{"wyverns"});
        EXPECT_EQ(log.Count(platform::LogLevel::Warning, "favourite"), damaged ? 1u : 0u);
        favourites->Set("01_Dragons.mcaddon", true);
        EXPECT_EQ(run.prefs.GetString("favouriteAddons"),
                  damaged ? R"(["01_Dragons.mcaddon"])" : R"(["01_Dragons.mcaddon","wyverns"])");
    }
}
