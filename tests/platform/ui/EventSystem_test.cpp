#include "platform/ui/EventSystem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/platform/ui/UiTestTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::UiTestTree;

// Two full-screen pages, one over the other, each with a button where the other has one: the menu's button opens
// the list, as "Mods" does, and the list's button sits where a finger on "Mods" lands.
struct TwoPages {
    explicit TwoPages(UiTestTree& tree)
    {
        menu = &AddPage(tree, "Menu");
        list = &AddPage(tree, "List");
        list->SetActive(false);
        menu->Find("Button")->GetComponent<Button>()->onClick.AddListener([this] {
            clicks.push_back("Menu");
            menu->SetActive(false);
            list->SetActive(true);
        });
        list->Find("Button")->GetComponent<Button>()->onClick.AddListener([this] { clicks.push_back("List"); });
    }

    GameObject& AddPage(UiTestTree& tree, std::string name)
    {
        GameObject& page = tree.AddRect(std::move(name), tree.canvas, {1080, 1920}).Owner();
        GameObject& button = tree.AddRect("Button", page, {400, 200}).Owner();
        button.AddComponent<Image>();
        button.AddComponent<Button>();
        return page;
    }

    GameObject* menu;
    GameObject* list;
    std::vector<std::string> clicks;
};

TEST(EventSystem, APressBelongsToTheScreenItWasMadeOn)
{
    const Vec2 centre{270, 480}, aside{30, 30};
    struct Case {
        const char* name;
        std::vector<Vec2> secondGesture; // down, then up, both queued with the first tap
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {"a double tap opens the list and stops there", {centre, centre}, {"Menu"}},
        {"a second tap that slides off goes nowhere either", {centre, aside}, {"Menu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        TwoPages pages(tree);
        tree.events.PointerDown(centre);
        tree.events.PointerUp(centre);
        tree.events.PointerDown(c.secondGesture[0]);
        tree.events.PointerUp(c.secondGesture[1]);
        tree.events.Deliver();
        EXPECT_THAT(pages.clicks, ElementsAreArray(c.clicks));
        EXPECT_TRUE(pages.list->ActiveSelf());

        // Once the list is on screen, a tap there is its own.
        tree.Tap(centre);
        EXPECT_EQ(pages.clicks.back(), "List");
    }
}

TEST(EventSystem, WithTheGuardOnTheSecondTapOfADoubleTapStaysWithThePageItWasMeantFor)
{
    UiTestTree tree;
    TwoPages pages(tree);
    tree.events.SetDoubleTapGuard(0.3);
    const Vec2 centre{270, 480};
    tree.Tap(centre);
    // A few frames later, as a finger's second tap comes: the list shows, but the tap was meant for the menu.
    tree.engine.RunFrame(0.1);
    tree.Tap(centre);
    EXPECT_THAT(pages.clicks, ElementsAre("Menu"));
    // Once the double tap is over, a tap there is the list's.
    tree.engine.RunFrame(0.3);
    tree.Tap(centre);
    EXPECT_THAT(pages.clicks, ElementsAre("Menu", "List"));
}

TEST(EventSystem, APageShownBetweenPressAndReleaseTakesNoClick)
{
    UiTestTree tree;
    TwoPages pages(tree);
    const Vec2 centre{270, 480};
    tree.events.PointerDown(centre);
    tree.events.Deliver();
    // Between the two frames, the app shows the list itself (a job, an ad closing).
    pages.menu->SetActive(false);
    pages.list->SetActive(true);
    tree.events.PointerUp(centre);
    tree.events.Deliver();
    EXPECT_TRUE(pages.clicks.empty());

    tree.Tap(centre);
    EXPECT_THAT(pages.clicks, ElementsAre("List"));
}

} // namespace
} // namespace platform
