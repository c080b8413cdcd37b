/*
 * Drives WindowsManager through a scene of recording pages and checks three things that can
 * differ: the stack of page types, the pages that are active, and the hooks each page received.
 * Showing a page creates it from its template on first use and re-activates the same object later,
 * then passes it a config through Init. Pages report into a journal shared with the fixture, which
 * has to be set before a page is made and cleared before the engine goes away. The manager also
 * has to be bound in the container before the first page opens, since pages have it injected.
 */
#include "app/ui/windows/IBasePage.h"
#include "app/ui/windows/PageConfigBuilder.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <any>

using platform::Engine;
using platform::Fields;
using platform::GameObject;

namespace {

// Points at the running fixture's event list without owning it, and is null between tests.
std::vector<std::string>* journal = nullptr;
// The type and keys of the config the last Init received: "Install id=6", "WatchAds onCancel(empty) onOk".
std::string lastKeys;

// A page controller that writes what happens to it, tagged with its template's label, into the journal.
class RecordingPage : public platform::Component, public IBasePage {
public:
    // The label comes from the template, so two templates of one type can be told apart; the
    // manager comes from the container.
    void Visit(Fields& f) override
    {
        f.Field("label", label);
        f.Inject("windowsManager", windowsManager);
    }
    void Init(const PageConfig& cfg) override
    {
        std::string detail;
        // One detail goes into the journal: the id as a number, or the text key, which wins if
        // both are present. With neither, the entry ends in a space, as in "Mods Init ".
        if (auto id = cfg.PageData().find("id"); id != cfg.PageData().end())
            detail = std::to_string(std::any_cast<std::int32_t>(id->second));
        if (auto key = cfg.PageData().find("locKey"); key != cfg.PageData().end())
            detail = std::any_cast<std::string>(key->second);
        Note("Init " + detail);
        lastKeys = ToString(cfg.GetPageType());
        for (auto& [key, value] : cfg.PageData()) {
            lastKeys += " " + key + "=";
            // Values are expected to be either strings or 32-bit integers; anything else makes the
            // cast throw and the test fail.
            lastKeys += value.type() == typeid(std::string) ? std::any_cast<std::string>(value)
                                                            : std::to_string(std::any_cast<std::int32_t>(value));
        }
        for (auto& [key, callback] : cfg.CallbackData())
            lastKeys += " " + key + (callback ? "" : "(empty)");
    }

protected:
    // Tells whether the manager was already injected by the time the page woke.
    void Awake() override { Note(windowsManager ? "Awake injected" : "Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }

private:
    // The pages' last hooks, when the engine ends after TearDown, go unrecorded.
    void Note(const std::string& what)
    {
        if (journal)
            journal->push_back(label + " " + what);
    }
    std::string label;
    WindowsManager* windowsManager = nullptr;
};

// The type becomes the name of the object and the label its tag in the journal; they differ just
// for the spare Mods template.
std::string PagePrefab(const std::string& type, const std::string& label)
{
    return R"({"name": ")" + type + R"(", "components": [{"type": "RecordingPage", "label": ")" + label + R"("}]})";
}

// Builds a scene with one manager and a template for most page types, written to a temporary
// folder and loaded as the application would load it. Helpers turn the manager's state into names
// so that expectations read as plain lists.
class WindowsManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal = &events;
        // Both types must be registered before the scene is loaded, because the loader creates
        // components by these names.
        registry->Register<WindowsManager>("WindowsManager");
        registry->Register<RecordingPage>("RecordingPage");
        std::string pages;
        for (const char* type : {"Settings", "Mods", "ModDescription", "WatchAds", "Install", "InstallResult", "Saving",
                                 "Message", "MainMenu"}) {
            assets.Write(std::string("prefabs/") + type + ".json", PagePrefab(type, type));
            // Each entry ends with a comma, since the two entries added after the loop close the
            // list.
            pages += std::string(R"({"type": ")") + type + R"(", "prefab": "prefabs/)" + type + R"(.json"},)";
        }
        // A second template for Mods, which must never be used, and a type with no template at all.
        assets.Write("prefabs/OtherMods.json", PagePrefab("Mods", "OtherMods"));
        pages += R"({"type": "Mods", "prefab": "prefabs/OtherMods.json"}, {"type": "Consent"})";
        assets.Write("scene.json", R"({"objects": [
            {"name": "Core", "components": [{"type": "WindowsManager", "pagesRoot": "Pages", "pages": [)" +
                                       pages +
                                       R"(]}]},
            {"name": "Pages"}]})");

        platform::SceneLoader loader(engine, registry, assets.Path());
        std::vector<std::unique_ptr<GameObject>> roots;
        auto loaded = loader.LoadScene("scene.json", roots);
        // Stops the setup here if loading fails, before the manager is looked up and dereferenced.
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        engine.StartScene(std::move(roots));
        wm = engine.FindComponent<WindowsManager>();
        // The manager comes out of the scene itself, so it can be bound no earlier than this. The
        // pages do not exist yet and will find it when they are created.
        engine.Container().Bind(*wm);
    }
    void TearDown() override { journal = nullptr; }

    // Active pages in the order in which OpenedPages yields them, which is not the order of the
    // stack: a message shown over the install result is listed before it.
    std::vector<std::string> Active() const
    {
        std::vector<std::string> names;
        for (auto& [type, instance] : wm->OpenedPages()) {
            if (instance->ActiveSelf())
                names.push_back(ToString(type));
        }
        return names;
    }
    // Page types from the bottom of the stack to the top, with repeats kept.
    std::vector<std::string> Stack() const
    {
        std::vector<std::string> names;
        for (PageType type : wm->PagesStack())
            names.push_back(ToString(type));
        return names;
    }
    // Hands over the events so far and leaves the list empty, so the next check sees just what
    // happened since. The journal points at the list itself and stays valid.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    std::vector<std::string> events;
    TempDir assets;
    std::shared_ptr<platform::ComponentRegistry> registry = std::make_shared<platform::ComponentRegistry>();
    Engine engine;
    WindowsManager* wm = nullptr;
};

using Strings = std::vector<std::string>;

// The steps build on each other, so a wrong state in one carries into the next. A full page hides
// the one below it, while the saving and message popups leave it active.
TEST_F(WindowsManagerTest, InstallFlowLeavesTheStackAndPagesOfEachStep)
{
    struct Step {
        const char* what;
        std::function<void(WindowsManager&)> call;
        Strings stack;
        Strings active;
    };
    const Step steps[] = {
        {"main menu", [](auto& m) { m.ShowMainScreen(); }, {"MainMenu"}, {"MainMenu"}},
        {"mods", [](auto& m) { m.ShowModsScreen(); }, {"MainMenu", "Mods"}, {"Mods"}},
        {"description",
         [](auto& m) { m.ShowModDescriptionScreen(4); },
         {"MainMenu", "Mods", "ModDescription"},
         {"ModDescription"}},
        {"watch ad",
         [](auto& m) { m.ShowWatchAdPopup(nullptr, nullptr); },
         {"MainMenu", "Mods", "ModDescription", "WatchAds"},
         {"WatchAds"}},
        {"popup back", [](auto& m) { m.GoBack(); }, {"MainMenu", "Mods", "ModDescription"}, {"ModDescription"}},
        {"install",
         [](auto& m) { m.ShowInstallModScreen(4); },
         {"MainMenu", "Mods", "ModDescription", "Install"},
         {"Install"}},
        {"saving",
         [](auto& m) { m.ShowSavingPopup(); },
         {"MainMenu", "Mods", "ModDescription", "Install", "Saving"},
         {"Install", "Saving"}},
        {"save report",
         [](auto& m) {
             // The message is shown last so that it lies over the result page. Those two are then
             // active together, and Install stays hidden further down the stack.
             m.HideSavingPopup();
             m.ShowInstallModResultScreen();
             m.ShowUniversalMessage("file_saved");
         },
         {"MainMenu", "Mods", "ModDescription", "Install", "InstallResult", "Message"},
         {"Message", "InstallResult"}},
        {"message confirm",
         [](auto& m) { m.HideWindow(PageType::Message); },
         {"MainMenu", "Mods", "ModDescription", "Install", "InstallResult"},
         {"InstallResult"}},
    };
    for (auto& step : steps) {
        step.call(*wm);
        EXPECT_EQ(Stack(), step.stack) << step.what;
        EXPECT_EQ(Active(), step.active) << step.what;
    }
}

// For a new page Awake, OnEnable and Init all happen inside the show call, and Start waits for the
// next frame. Init therefore cannot count on anything that Start prepares.
TEST_F(WindowsManagerTest, NewPageWakesInjectedThenInitsAndStartsLater)
{
    wm->ShowModDescriptionScreen(7);
    EXPECT_EQ(TakeEvents(),
              (Strings{"ModDescription Awake injected", "ModDescription OnEnable", "ModDescription Init 7"}));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(TakeEvents(), Strings{"ModDescription Start"});

    wm->ShowModsScreen();
    TakeEvents();
    wm->ShowModDescriptionScreen(8);
    // On the second show the page already exists, so there is no Awake. The page being left is
    // disabled before the other is enabled, and Init runs again with the new id.
    EXPECT_EQ(TakeEvents(), (Strings{"Mods OnDisable", "ModDescription OnEnable", "ModDescription Init 8"}));
}

// Once the frame after Destroy has run, the manager no longer reports the page, so the next show
// has to create another from the template.
TEST_F(WindowsManagerTest, DestroyedPageIsForgottenAndMadeOnceAgain)
{
    wm->ShowModsScreen();
    engine.Destroy(*wm->OpenedPage(PageType::Mods));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(wm->OpenedPage(PageType::Mods), nullptr);

    wm->ShowModsScreen();
    GameObject* remade = wm->OpenedPage(PageType::Mods);
    ASSERT_NE(remade, nullptr);
    wm->ShowMainScreen();
    wm->ShowModsScreen();
    // The second show re-activates the new copy instead of making a third, unreachable one.
    EXPECT_EQ(wm->OpenedPage(PageType::Mods), remade);
    // One object for Mods and one for MainMenu; the destroyed page leaves no entry behind.
    EXPECT_EQ(wm->OpenedPages().size(), 2u);
    EXPECT_EQ(Active(), Strings{"Mods"});
}

// The page to hide and the page to show are the same object here, so hiding must come first, or
// the page would end up inactive.
TEST_F(WindowsManagerTest, ShowingTheTopPageAgainCyclesItAndPushesTwice)
{
    wm->ShowModsScreen();
    TakeEvents();
    wm->ShowModsScreen();
    EXPECT_EQ(TakeEvents(), (Strings{"Mods OnDisable", "Mods OnEnable", "Mods Init "}));
    EXPECT_EQ(Stack(), (Strings{"Mods", "Mods"}));
    // One of the two equal entries goes and the other becomes the top, so the page remains
    // visible.
    wm->GoBack();
    EXPECT_EQ(Stack(), Strings{"Mods"});
    EXPECT_EQ(Active(), Strings{"Mods"});
}

// Both messages use one page object, which ends up with the later text, but the stack gets an
// entry for each show. The main menu stays active beneath because messages are shown over it.
TEST_F(WindowsManagerTest, SecondMessageReplacesTheTextAndPushesAgain)
{
    wm->ShowMainScreen();
    wm->ShowUniversalMessage("first");
    wm->ShowUniversalMessage("second");
    EXPECT_EQ(events.back(), "Message Init second");
    EXPECT_EQ(Stack(), (Strings{"MainMenu", "Message", "Message"}));
    EXPECT_EQ(Active(), (Strings{"MainMenu", "Message"}));
}

// The type passed in picks the page to deactivate, while the stack loses its top entry. With
// Install under Message, hiding Install leaves Install on the stack and Message on the screen, so
// the two agree just when the type given is the one on top.
TEST_F(WindowsManagerTest, HideWindowPopsTopWhateverItsType)
{
    wm->ShowInstallModScreen(1);
    wm->ShowUniversalMessage("msg_not_installed");
    wm->HideWindow(PageType::Install);
    EXPECT_EQ(Stack(), Strings{"Install"});
    EXPECT_EQ(Active(), Strings{"Message"});
}

// The last page can be left too: the stack becomes empty and nothing is active. Another step back
// then has no entry to remove and returns quietly.
TEST_F(WindowsManagerTest, GoBackFromTheBottomLeavesNothingAndThenIsIgnored)
{
    wm->ShowMainScreen();
    wm->GoBack();
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(Active().empty());
    wm->GoBack();
    EXPECT_TRUE(Stack().empty());
}

// Hiding a type that has no page leaves the stack alone, so the main menu is not popped by
// mistake.
TEST_F(WindowsManagerTest, HidingWhatWasNeverOpenedChangesNothing)
{
    wm->ShowMainScreen();
    wm->HideWindow(PageType::Settings);
    EXPECT_EQ(Stack(), Strings{"MainMenu"});

    // Even with no saving page open, this call still shows the "file_saved" message over the
    // current page.
    wm->HideSavingPopup();
    EXPECT_EQ(Stack(), (Strings{"MainMenu", "Message"}));
    EXPECT_EQ(Active(), (Strings{"MainMenu", "Message"}));
    EXPECT_EQ(events.back(), "Message Init file_saved");
}

// The journal tag tells the templates apart: the second one would have reported as "OtherMods".
TEST_F(WindowsManagerTest, FirstTemplateOfATypeIsUsed)
{
    wm->ShowModsScreen();
    EXPECT_EQ(events.front(), "Mods Awake injected");
}

// The previous page is hidden before the template is looked up. When the lookup fails, an error is
// logged and nothing is pushed, so the stack still ends in MainMenu although no page is active.
TEST_F(WindowsManagerTest, TypeWithoutTemplateLogsAndLeavesThePreviousPageHidden)
{
    struct Case {
        PageType type;
        const char* error;
    };
    // Covers a type listed without a prefab, a type not listed at all, and a number that has no
    // name, which appears in the message as digits.
    const Case cases[] = {
        {PageType::Consent, "[error] Cannot find prefab for type <Consent> or type is incorrect!"},
        {PageType::Privacy, "[error] Cannot find prefab for type <Privacy> or type is incorrect!"},
        {static_cast<PageType>(99), "[error] Cannot find prefab for type <99> or type is incorrect!"},
    };
    for (auto& c : cases) {
        // The round before left the main menu hidden, so it is shown again; the log capture starts
        // afterwards and holds just the lines of the failing call.
        wm->ShowMainScreen();
        LogCapture log;
        wm->ShowWindow(PageConfigBuilder(c.type).Build(), false);
        EXPECT_EQ(log.Lines(), Strings{c.error});
        EXPECT_EQ(Stack().back(), "MainMenu");
        EXPECT_TRUE(Active().empty());
    }
}

// Each named operation should amount to one ShowWindow call with the right type, keys and mode.
// The keys are read from what Init received, and the mode from whether the main menu is still
// active underneath.
TEST_F(WindowsManagerTest, ConvenienceOperationsPassTheirTypeKeysAndOverPrevious)
{
    struct Case {
        const char* what;
        std::function<void(WindowsManager&)> call;
        const char* keys;
        bool over;
    };
    const Case cases[] = {
        {"settings", [](auto& m) { m.ShowSettingsPopup(); }, "Settings", false},
        {"mods", [](auto& m) { m.ShowModsScreen(); }, "Mods", false},
        {"description", [](auto& m) { m.ShowModDescriptionScreen(5); }, "ModDescription id=5", false},
        {"install", [](auto& m) { m.ShowInstallModScreen(6); }, "Install id=6", false},
        {"watch ad, no decline action", [](auto& m) { m.ShowWatchAdPopup([] {}, nullptr); },
         "WatchAds onCancel(empty) onOk", false},
        {"saving", [](auto& m) { m.ShowSavingPopup(); }, "Saving", true},
        {"message", [](auto& m) { m.ShowUniversalMessage("file_saved"); }, "Message locKey=file_saved", true},
    };
    for (auto& c : cases) {
        // Puts the main menu on top and active again, so that its state after the call depends on
        // this case alone.
        wm->ShowMainScreen();
        c.call(*wm);
        EXPECT_EQ(lastKeys, c.keys) << c.what;
        EXPECT_EQ(wm->OpenedPage(PageType::MainMenu)->ActiveSelf(), c.over) << c.what;
    }
}

} // namespace
