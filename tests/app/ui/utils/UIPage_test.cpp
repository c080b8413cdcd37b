/*
 * Loads a small scene of pages and follows which are visible and which the page controller has
 * recorded as shown. A page either records itself or hides itself after starting; later ShowThis
 * and the back key switch between pages and add to the same list. The controller tests build a
 * controller of their own to try other thresholds, while the page now active is read through a
 * static call shared by all controllers. Input and the delayed hiding take effect when frames run,
 * so the tests step frames before checking them.
 */
#include "app/ui/utils/UIPage.h"

#include "app/core/AppComponents.h"
#include "app/ui/utils/UIPageController.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace CoreV2::UI {
namespace {

using ::testing::ElementsAre;

// Pages A, B and C under a scene root, each with the settings given (deactivateIsStart defaults to off here, so
// that a page is recorded when it starts), with a page controller of threshold 10 bound unless `bound` is false.
class PageScene {
public:
    explicit PageScene(std::map<std::string, std::string> settings = {}, bool bound = true) : ui(engine), events(ui)
    {
        std::string pages;
        for (const char* name : {"A", "B", "C"}) {
            // An empty settings string differs from no entry: it adds no fields, so the page runs
            // on the component's own defaults and hides itself after starting.
            std::string extra = settings.count(name) ? settings[name] : R"("deactivateIsStart": false)";
            pages += std::string(pages.empty() ? "" : ",") + R"({"name": ")" + name +
                     R"(", "components": [{"type": "UIPage")" + (extra.empty() ? "" : ", " + extra) + "}]}";
        }
        std::string installer =
            bound ? R"({"name": "Installer", "components": [{"type": "UIPageControllerInstaller"}]},)" : "";
        dir.Write("pages.scene.json",
                  R"({"objects": [)" + installer + R"({"name": "Root", "children": [)" + pages + "]}]}");
        auto registry = std::make_shared<platform::ComponentRegistry>();
        RegisterAppComponents(*registry);
        platform::SceneLoader loader(engine, registry, dir.Path());
        std::vector<std::unique_ptr<platform::GameObject>> roots;
        // A constructor cannot use the fatal ASSERT macros, which return from the function, so a
        // failed load is thrown instead.
        if (auto loaded = loader.LoadScene("pages.scene.json", roots); !loaded)
            throw std::runtime_error(loaded.GetError().Message());
        // Queued input is handed out in the Input stage of a frame, so a key press does nothing
        // until a frame has run.
        delivery = engine.AddFrameStage(platform::FrameStage::Input, [this] { events.Deliver(); });
        engine.StartScene(std::move(roots));
        controller = engine.Container().Resolve<UIPageController>();
    }

    UIPage& Page(const std::string& name) { return *engine.Find("Root/" + name)->GetComponent<UIPage>(); }
    bool Active(const std::string& name) { return engine.Find("Root/" + name)->ActiveSelf(); }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.RunFrame(1.0 / 60);
    }
    void BackKey()
    {
        events.KeyDown(platform::Key::Back);
        Frames(1);
    }
    // Names of the recorded pages, oldest first, with "-" for an entry whose page is null.
    std::vector<std::string> Showed() const
    {
        std::vector<std::string> names;
        for (UIPage* page : controller->Showed())
            names.push_back(page ? page->Owner().Name() : "-");
        return names;
    }
    // Asks the class and not the scene's own controller, so it also reflects shows made through a
    // controller that a test built itself.
    std::string ActiveNow() const
    {
        UIPage* page = UIPageController::ActiveNow();
        return page ? page->Owner().Name() : "-";
    }

    // The order of these members matters: ui is built from engine and events from ui, and on the
    // way out delivery is destroyed before the events object its callback uses.
    TempDir dir;
    platform::Engine engine;
    platform::UiSystem ui;
    platform::EventSystem events;
    platform::FrameStageHandle delivery;
    UIPageController* controller = nullptr;
};

// The length is compared with the threshold before the new page is added. With threshold 2, the
// third show finds two entries and keeps them, giving A, B, C; the fourth finds three, cuts the
// list to C and then adds A.
TEST(UIPageController, ShowTrimsToTheNewestPageOnceTheListHoldsMoreThanTheThreshold)
{
    struct Case {
        int threshold;
        std::vector<std::vector<std::string>> afterEachShow;
    };
    const Case cases[] = {
        {0, {{"A"}, {"A", "B"}, {"B", "C"}, {"C", "A"}}},
        // A scene refuses it, but code may still construct one: the first show has nothing to trim.
        {-1, {{"A"}, {"A", "B"}, {"B", "C"}, {"C", "A"}}},
        {2, {{"A"}, {"A", "B"}, {"A", "B", "C"}, {"C", "A"}}},
        {3, {{"A"}, {"A", "B"}, {"A", "B", "C"}, {"A", "B", "C", "A"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        PageScene scene;
        // A controller apart from the one bound in the scene, so its list starts empty and holds
        // nothing but the shows made below.
        UIPageController controller(c.threshold);
        const char* order[] = {"A", "B", "C", "A"};
        for (size_t i = 0; i < c.afterEachShow.size(); ++i) {
            controller.Show(scene.Page(order[i]));
            std::vector<std::string> names;
            for (UIPage* page : controller.Showed())
                names.push_back(page->Owner().Name());
            EXPECT_EQ(names, c.afterEachShow[i]);
            EXPECT_EQ(scene.ActiveNow(), order[i]);
        }
    }
}

// Hiding takes at least two entries. The first call finds none and the second finds just A, so
// both warn and change nothing; once B has been added, hiding drops B and makes A the active page
// again.
TEST(UIPageController, HideDropsTheNewestAndNeedsOneToGoBackTo)
{
    PageScene scene;
    UIPageController controller(10);
    LogCapture log;
    controller.Hide();
    controller.Show(scene.Page("A"));
    controller.Hide();
    EXPECT_EQ(log.Count(platform::LogLevel::Warning, "needs one to drop and one to show"), 2u);
    EXPECT_EQ(controller.Showed().size(), 1u);
    EXPECT_EQ(scene.ActiveNow(), "A");

    controller.Show(scene.Page("B"));
    controller.Hide();
    EXPECT_EQ(controller.Showed().size(), 1u);
    EXPECT_EQ(scene.ActiveNow(), "A");
}

// A page with deactivateIsStart off is recorded in its first frame. The others are still visible
// then and disappear in the second frame without being recorded. That includes C, whose
// deactivateDelay of 5 does not put the hiding off any further.
TEST(UIPage, StartRecordsThePageOrHidesItOneFrameLater)
{
    PageScene scene({{"B", ""}, {"C", R"("deactivateIsStart": true, "deactivateDelay": 5)"}});
    scene.Frames(1);
    EXPECT_THAT(scene.Showed(), ElementsAre("A"));
    EXPECT_TRUE(scene.Active("B"));
    EXPECT_TRUE(scene.Active("C"));
    scene.Frames(1);
    EXPECT_TRUE(scene.Active("A"));
    EXPECT_FALSE(scene.Active("B"));
    EXPECT_FALSE(scene.Active("C"));
    EXPECT_THAT(scene.Showed(), ElementsAre("A"));
}

// Going back needs both the hideIsByEscape flag and a page that B took over from. Without either
// of them the key changes neither the visible pages nor the list.
TEST(UIPage, BackKeyReturnsToTheRememberedPageWhenTheTemplateSaysSo)
{
    struct Case {
        const char* name;
        const char* settingsOfB;
        bool showB;
        bool goesBack;
    };
    const Case cases[] = {
        {"flag set and a page remembered", R"("deactivateIsStart": false, "hideIsByEscape": true)", true, true},
        {"flag off", R"("deactivateIsStart": false)", true, false},
        {"nothing remembered", R"("deactivateIsStart": false, "hideIsByEscape": true)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageScene scene({{"B", c.settingsOfB}, {"C", ""}});
        // The two frames let A and B record themselves and C hide, so the list starts as A, B
        // before the shows below.
        scene.Frames(2);
        if (c.showB) {
            scene.Page("A").ShowThis(false);
            scene.Page("B").ShowThis(false);
        }
        auto before = scene.Showed();
        scene.BackKey();
        EXPECT_EQ(scene.Active("B"), !c.goesBack);
        // A is visible after a return to it, and also when B was not shown through ShowThis, since
        // nothing has hidden A then.
        EXPECT_EQ(scene.Active("A"), c.goesBack || !c.showB);
        if (c.goesBack) {
            // Going back is recorded as one more show instead of removing B: A, B, A, B becomes A,
            // B, A, B, A.
            before.push_back("A");
            EXPECT_EQ(scene.ActiveNow(), "A");
        }
        EXPECT_EQ(scene.Showed(), before);
    }
}

// Passing true to ShowThis leaves the earlier page active underneath but still remembers it, so
// the back key has to hide just B.
TEST(UIPage, ShownOverThePreviousPageLeavesItVisibleAndBackReturnsToIt)
{
    PageScene scene({{"B", R"("deactivateIsStart": false, "hideIsByEscape": true)"}, {"C", ""}});
    scene.Frames(2);
    scene.Page("A").ShowThis(false);
    scene.Page("B").ShowThis(true);
    EXPECT_TRUE(scene.Active("A"));
    EXPECT_EQ(scene.Page("B").Previous(), &scene.Page("A"));
    scene.BackKey();
    EXPECT_TRUE(scene.Active("A"));
    EXPECT_FALSE(scene.Active("B"));
    EXPECT_EQ(scene.ActiveNow(), "A");
}

// The first A in the list comes from its start and the other three entries from the calls here.
// The repeated show of B must not make B its own previous page, or the way back to A would be
// lost.
TEST(UIPage, ShownAgainWhileCurrentItIsRecordedAgainAndKeepsItsPreviousPage)
{
    PageScene scene({{"B", ""}, {"C", ""}});
    scene.Frames(2);
    scene.Page("A").ShowThis(false);
    scene.Page("B").ShowThis(false);
    scene.Page("B").ShowThis(false);
    EXPECT_THAT(scene.Showed(), ElementsAre("A", "A", "B", "B"));
    EXPECT_EQ(scene.Page("B").Previous(), &scene.Page("A"));
    EXPECT_TRUE(scene.Active("B"));
    EXPECT_FALSE(scene.Active("A"));
}

// All three pages use the defaults, which hide at start instead of recording, so the scene can run
// a frame with no controller bound. The steps that do record throw std::logic_error.
TEST(UIPage, StepsThatRecordThePageNeedAController)
{
    LogCapture log;
    PageScene scene({{"A", ""}, {"B", ""}, {"C", ""}}, false);
    scene.Frames(1);
    EXPECT_THROW(scene.Page("A").ShowThis(false), std::logic_error);
    EXPECT_THROW(scene.Page("A").ShowPrevent(), std::logic_error);
    // One frame has run, and the hiding at start is not due until the next.
    EXPECT_TRUE(scene.Active("B"));
}

} // namespace
} // namespace CoreV2::UI
