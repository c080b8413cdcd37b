// The shipped pages as a user meets them: the app started headless in this process on the shipped assets and the
// shipped device profile's screen, every page shown by the windows manager with real texts (each add-on's title,
// description and versions, every message) in every shipped locale, and each active widget checked.

#include "app/automation/AdsCommands.h"
#include "app/automation/WindowsManagerCommands.h"
#include "app/core/AppComponents.h"
#include "app/mods/ModDescriptionsSO.h"
#include "app/mods/ModTextKeys.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/host/Host.h"
#include "platform/localization/Localization.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs one check on the active widgets.
using PageCheck = std::function<void(platform::Engine&, const std::string& where, std::set<std::string>& faults)>;

// The keys of the shipped messages: every "msg_" key and the save reports.
std::vector<std::string> MessageKeys()
{
    std::ifstream in(fs::path(MODSHELF_ASSETS_DIR) / "localization/en/Translations.json");
    auto table = nlohmann::json::parse(in);
    std::vector<std::string> keys{std::string(ModTextKeys::FileSaved), std::string(ModTextKeys::FileSaveFailed)};
    for (const auto& [key, value] : table.items()) {
        if (key.starts_with("msg_"))
            keys.push_back(key);
    }
    return keys;
}

// Each way the windows manager shows a page, with the texts the app gives it.
std::vector<std::pair<std::string, std::function<void(WindowsManager&)>>> Showings(platform::Engine& engine)
{
    std::vector<std::pair<std::string, std::function<void(WindowsManager&)>>> showings = {
        {"MainMenu", [](WindowsManager& m) { m.ShowMainScreen(); }},
        {"Mods", [](WindowsManager& m) { m.ShowModsScreen(); }},
        {"Settings", [](WindowsManager& m) { m.ShowSettingsPopup(); }},
        {"Privacy", [](WindowsManager& m) { m.ShowPolicyScreen(); }},
        {"Instruction", [](WindowsManager& m) { m.ShowInstructionScreen(); }},
        {"Consent", [](WindowsManager& m) { m.ShowConsentPage([] {}); }},
        {"WatchAds", [](WindowsManager& m) { m.ShowWatchAdPopup([] {}, [] {}); }},
        {"Saving", [](WindowsManager& m) { m.ShowSavingPopup(); }},
        {"InstallResult", [](WindowsManager& m) { m.ShowInstallModResultScreen(); }},
    };
    for (auto failure : {InstallFailure::NotSaved, InstallFailure::Damaged, InstallFailure::NotOpened})
        showings.emplace_back("InstallResult " + std::string(PageDataCode(failure)),
                              [failure](WindowsManager& m) { m.ShowInstallModFailureScreen(failure); });
    auto* catalogue = engine.FindComponent<ModDescriptionsSO>();
    const int mods = catalogue ? static_cast<int>(catalogue->Data().size()) : 0;
    for (int id = 0; id < mods; ++id) {
        const std::string& file = catalogue->Data()[static_cast<size_t>(id)].fileName;
        std::string n = std::to_string(id);
        showings.emplace_back("ModDescription " + n, [id](WindowsManager& m) { m.ShowModDescriptionScreen(id); });
        showings.emplace_back("Versions " + n, [id](WindowsManager& m) { m.ShowVersionsPopup(id); });
        showings.emplace_back("Install " + n, [id](WindowsManager& m) { m.ShowInstallModScreen(id); });
        showings.emplace_back("InstallResult saved " + n, [file](WindowsManager& m) {
            m.ShowInstallModResultScreen("/home/someone/Downloads/" + file);
        });
    }
    for (const std::string& key : MessageKeys())
        showings.emplace_back("Message " + key, [key](WindowsManager& m) { m.ShowUniversalMessage(key); });
    return showings;
}

// Starts the shipped app, passes the launch, then shows every page in every locale, a second apart so that every
// opening animation has ended, and runs `check` on each. The faults found, each once.
std::set<std::string> CheckEveryPage(const PageCheck& check)
{
    std::string scriptPath = (fs::temp_directory_path() / "modshelf-pages-XXXXXX").string();
    int fd = mkstemp(scriptPath.data());
    if (fd < 0)
        return {"cannot make a script file"};
    close(fd);
    std::ofstream(scriptPath) << "frames 1\nwait 1\nad close\nwait 5.1\ntap Consent/AcceptButton\n"
                                 "ads admob.interstitial nofill\nads unity.video nofill\nads admob.banner nofill\n"
                                 "pages check\n";
    std::set<std::string> faults;
    bool ran = false;
    platform::AppDescription app;
    app.scene = "scenes/main.scene.json";
    app.registerComponents = RegisterAppComponents;
    app.registerScriptCommands = [&](platform::ScriptRunner& runner, platform::Engine& engine) {
        AddWindowsManagerCommands(runner, engine);
        AddAdsCommands(runner, engine);
        runner.AddCommand("pages check", [&](const platform::ScriptCommand&) {
            ran = true;
            auto* manager = engine.FindComponent<WindowsManager>();
            auto* localization = engine.GetService<platform::Localization>();
            if (!manager || !localization) {
                faults.insert("the app has no windows manager or localization");
                return;
            }
            auto showings = Showings(engine);
            std::vector<platform::Locale> locales = localization->AvailableLocales();
            for (const platform::Locale& locale : locales) {
                localization->SetSelectedLocale(locale);
                for (const auto& [page, show] : showings) {
                    show(*manager);
                    for (int i = 0; i < 60; ++i)
                        engine.RunFrame(1.0 / 60);
                    engine.GetService<platform::UiSystem>()->Layout();
                    check(engine, locale.code + " " + page, faults);
                }
            }
        });
    };
    std::vector<std::string> args = {"modshelf", "--headless", "--script", scriptPath, "--assets", MODSHELF_ASSETS_DIR};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    int status = platform::RunHost(static_cast<int>(args.size()), argv.data(), app);
    fs::remove(scriptPath);
    if (status != 0 || !ran)
        faults.insert("the app's script stopped with status " + std::to_string(status));
    return faults;
}

TEST(ShippedPages, EveryTextFitsItsBoxInEveryLocale)
{
    auto faults = CheckEveryPage([](platform::Engine& engine, const std::string& where, std::set<std::string>& found) {
        for (platform::GameObject* object : engine.GetService<platform::UiSystem>()->ObjectsInDrawOrder()) {
            auto* label = object->GetComponent<platform::Label>();
            if (label && label->Enabled() && !label->TextFits())
                found.insert(where.substr(0, where.find(' ')) + ": " + object->Path() + " \"" + label->Text() + "\"");
        }
    });
    for (const std::string& fault : faults)
        ADD_FAILURE() << "cut: " << fault;
}

} // namespace
