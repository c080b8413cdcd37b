/*
 * Covers a single toggle: taps and clicks, the notifying and the quiet setter, its checkmark, its
 * listeners and its ties to a group. Most tests build a ToggleWithCheckmark on a UiTestTree, act
 * on the toggle, and compare its state with the reports the helper has gathered.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Image.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiTestTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiTestTree;

struct ToggleWithCheckmark {
    explicit ToggleWithCheckmark(UiTestTree& tree)
    {
        RectTransform& rect = tree.AddRect("Toggle", tree.canvas, {200, 100});
        // Gives the toggle a graphic of its own, so that a tap has something to hit.
        rect.Owner().AddComponent<Image>();
        toggle = &rect.Owner().AddComponent<Toggle>();
        checkmark = &tree.AddRect("Checkmark", rect.Owner(), {50, 50}).Owner().AddComponent<Image>();
        // The checkmark lies over the toggle. It takes no hits, so the tap goes to the graphic
        // beneath it.
        checkmark->SetRaycastTarget(false);
        toggle->SetGraphic(checkmark);
        // The listener holds a pointer to this struct, so the struct has to stay where it was
        // built.
        toggle->onValueChanged.AddListener([this](bool on) { reports.push_back(on); });
    }

    // Both pointers refer to components in the tree's engine, so the tree must outlive this
    // struct.
    Toggle* toggle;
    Image* checkmark;
    std::vector<bool> reports;
};

TEST(Toggle, TapThroughTheEventSystemFlipsItAndReports)
{
    UiTestTree tree;
    ToggleWithCheckmark t(tree);
    Vec2 centre{270, 480};

    tree.Tap(centre);
    EXPECT_TRUE(t.toggle->IsOn());
    tree.Tap(centre);

    EXPECT_FALSE(t.toggle->IsOn());
    EXPECT_THAT(t.reports, ElementsAre(true, false));
}

TEST(Toggle, NotInteractableIgnoresClicksButNotCode)
{
    UiTestTree tree;
    ToggleWithCheckmark t(tree);
    t.toggle->SetInteractable(false);

    // Calls the handler directly, so it is the toggle itself that has to turn the click down.
    t.toggle->OnPointerClick({});
    EXPECT_FALSE(t.toggle->IsOn());
    t.toggle->SetIsOn(true);

    EXPECT_TRUE(t.toggle->IsOn());
    EXPECT_THAT(t.reports, ElementsAre(true));
}

TEST(Toggle, SettersReportOnlyRealChangesAndOnlyWhenAskedTo)
{
    struct Case {
        const char* name;
        bool from;
        bool to;
        bool notify;
        std::vector<bool> reports;
    };
    const Case cases[] = {
        {"on, notified", false, true, true, {true}}, {"off, notified", true, false, true, {false}},
        {"on, quietly", false, true, false, {}},     {"off, quietly", true, false, false, {}},
        {"unchanged on", true, true, true, {}},      {"unchanged off", false, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        ToggleWithCheckmark t(tree);
        // Sets the starting state quietly, so the reports hold only what the call under test
        // causes.
        t.toggle->SetIsOnWithoutNotify(c.from);

        if (c.notify)
            t.toggle->SetIsOn(c.to);
        else
            t.toggle->SetIsOnWithoutNotify(c.to);

        EXPECT_EQ(t.toggle->IsOn(), c.to);
        // The checkmark follows the state even when nobody is notified.
        EXPECT_EQ(t.checkmark->Enabled(), c.to);
        EXPECT_EQ(t.reports, c.reports);
    }
}

TEST(Toggle, ListenersCanBeRemovedOneByOne)
{
    UiTestTree tree;
    ToggleWithCheckmark t(tree);
    std::vector<std::string> calls;
    // AddListener returns a handle, and that handle is what removes this listener while leaving
    // the others in place.
    auto first = t.toggle->onValueChanged.AddListener([&](bool) { calls.push_back("first"); });
    t.toggle->onValueChanged.AddListener([&](bool) { calls.push_back("second"); });

    t.toggle->onValueChanged.RemoveListener(first);
    t.toggle->SetIsOn(true);

    EXPECT_THAT(calls, ElementsAre("second"));
}

TEST(Toggle, SetGroupLeavesTheOldGroupAndJoinsTheNew)
{
    UiTestTree tree;
    ToggleWithCheckmark t(tree);
    auto& oldGroup = tree.engine.CreateObject("Old", &tree.canvas).AddComponent<ToggleGroup>();
    auto& newGroup = tree.engine.CreateObject("New", &tree.canvas).AddComponent<ToggleGroup>();
    // Switched on first, because ActiveToggles lists only toggles that are on; membership would
    // not show otherwise.
    t.toggle->SetIsOn(true);

    t.toggle->SetGroup(&oldGroup);
    // Moves straight from one group to the other, so leaving the old one is up to SetGroup.
    t.toggle->SetGroup(&newGroup);

    EXPECT_EQ(t.toggle->Group(), &newGroup);
    EXPECT_THAT(oldGroup.ActiveToggles(), IsEmpty());
    EXPECT_THAT(newGroup.ActiveToggles(), ElementsAre(t.toggle));
    t.toggle->SetGroup(nullptr);
    EXPECT_THAT(newGroup.ActiveToggles(), IsEmpty());
}

TEST(Toggle, GroupDestroyedFirstLeavesTheToggleWithoutOne)
{
    UiTestTree tree;
    ToggleWithCheckmark t(tree);
    auto& groupObject = tree.engine.CreateObject("Group", &tree.canvas);
    t.toggle->SetGroup(&groupObject.AddComponent<ToggleGroup>());

    // The toggle hangs from the canvas and not from the group's object, so it survives. Its
    // pointer to the group must be null afterwards, and switching it on and off must work and
    // report as for a toggle on its own.
    tree.engine.Destroy(groupObject);
    tree.engine.RunFrame(1.0 / 60);
    t.toggle->SetIsOn(true);
    t.toggle->SetIsOn(false);

    EXPECT_EQ(t.toggle->Group(), nullptr);
    EXPECT_THAT(t.reports, ElementsAre(true, false));
}

} // namespace
} // namespace platform
