/*
 * Fixes the rules by which a toggle group limits which of its toggles are on, and the order in
 * which the toggles report. Tests start from a UiTestTree and a GroupOfThree, which joins three
 * toggles to a group and logs their reports. They then switch through a toggle or through the
 * group and compare the log with ActiveToggles; the log shows what listeners heard, the group what
 * is really on.
 */
#include "platform/ui/ToggleGroup.h"

#include "platform/ui/Toggle.h"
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

// Toggles "A", "B", "C" in one group; every report lands in `log` as "A:on" or "A:off".
struct GroupOfThree {
    // The tree must outlive this struct, which only refers to objects made in the tree's engine.
    explicit GroupOfThree(UiTestTree& tree, bool allowSwitchOff = false)
        : group(tree.engine.CreateObject("Group", &tree.canvas).AddComponent<ToggleGroup>())
    {
        group.allowSwitchOff = allowSwitchOff;
        for (const char* name : {"A", "B", "C"}) {
            Toggle& toggle = tree.engine.CreateObject(name, &group.Owner()).AddComponent<Toggle>();
            toggle.SetGroup(&group);
            // The listener keeps a pointer to this struct, so the struct must not be copied or
            // moved once it is built.
            toggle.onValueChanged.AddListener(
                [this, name](bool on) { log.push_back(std::string(name) + (on ? ":on" : ":off")); });
            toggles.push_back(&toggle);
        }
    }

    Toggle& operator[](size_t i) { return *toggles[i]; }

    ToggleGroup& group;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
};

TEST(ToggleGroup, SwitchingOneOnSwitchesTheActiveOneOffFirst)
{
    UiTestTree tree;
    GroupOfThree g(tree);
    g[0].SetIsOn(true);

    g[2].SetIsOn(true);

    // "A:off" comes before "C:on", so a listener that follows the reports does not see two toggles
    // on at once.
    EXPECT_THAT(g.log, ElementsAre("A:on", "A:off", "C:on"));
    EXPECT_THAT(g.group.ActiveToggles(), ElementsAre(&g[2]));
}

TEST(ToggleGroup, TheActiveOneAlreadyReadsOffWhenItReports)
{
    UiTestTree tree;
    GroupOfThree g(tree);
    g[0].SetIsOn(true);
    std::vector<Toggle*> seenByA;
    // Added after A went on, so it runs only when A goes off. At that moment the group already
    // names B, although B's own report comes later.
    g[0].onValueChanged.AddListener([&](bool) { seenByA = g.group.ActiveToggles(); });

    g[1].SetIsOn(true);

    EXPECT_THAT(seenByA, ElementsAre(&g[1]));
}

TEST(ToggleGroup, ClickingTheToggleThatIsOn)
{
    struct Case {
        bool allowSwitchOff;
        bool staysOn;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {false, true, {"B:on"}},
        {true, false, {"B:on", "B:off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowSwitchOff ? "switch-off allowed" : "switch-off not allowed");
        UiTestTree tree;
        GroupOfThree g(tree, c.allowSwitchOff);
        // The first click switches B on; the second is the one under test.
        g[1].OnPointerClick({});

        g[1].OnPointerClick({});

        EXPECT_EQ(g[1].IsOn(), c.staysOn);
        EXPECT_EQ(g.group.AnyTogglesOn(), c.staysOn);
        EXPECT_EQ(g.log, c.log);
    }
}

TEST(ToggleGroup, QuietSwitchSwitchesTheOthersOffQuietlyToo)
{
    UiTestTree tree;
    GroupOfThree g(tree);
    g[0].SetIsOn(true);

    g[1].SetIsOnWithoutNotify(true);

    EXPECT_FALSE(g[0].IsOn());
    EXPECT_TRUE(g[1].IsOn());
    // A went off without an "A:off", so the quiet switch silences the toggles it affects as well
    // as its own.
    EXPECT_THAT(g.log, ElementsAre("A:on"));
}

TEST(ToggleGroup, JoiningWhileOnSwitchesTheOthersOff)
{
    UiTestTree tree;
    GroupOfThree g(tree);
    g[0].SetIsOn(true);
    // Created beside the group object, not under it, since SetGroup makes the membership. It has
    // no listener that writes to the log, hence no "D:on" below.
    Toggle& newcomer = tree.engine.CreateObject("D", &tree.canvas).AddComponent<Toggle>();
    newcomer.SetIsOn(true);

    newcomer.SetGroup(&g.group);

    EXPECT_THAT(g.log, ElementsAre("A:on", "A:off"));
    EXPECT_THAT(g.group.ActiveToggles(), ElementsAre(&newcomer));
}

TEST(ToggleGroup, SetAllTogglesOffWorksEvenWhenSwitchOffIsNotAllowed)
{
    UiTestTree tree;
    GroupOfThree g(tree);
    g[1].SetIsOn(true);

    // The group was built without switch-off, which stops a click but not this call; the toggle
    // still reports going off.
    g.group.SetAllTogglesOff();

    EXPECT_FALSE(g.group.AnyTogglesOn());
    EXPECT_THAT(g.log, ElementsAre("B:on", "B:off"));
}

TEST(ToggleGroup, ActiveTogglesFollowRegistrationOrderAndSkipThoseThatLeft)
{
    UiTestTree tree;
    GroupOfThree g(tree, true);
    // Toggles registered by hand skip the group's rules, so several can be on at once.
    for (Toggle* t : g.toggles)
        t->SetGroup(nullptr);
    // Registered as C, A, B, so the result cannot be confused with the order of creation.
    for (size_t i : {2, 0, 1}) {
        g[i].SetIsOnWithoutNotify(true);
        g.group.RegisterToggle(g[i]);
    }

    EXPECT_THAT(g.group.ActiveToggles(), ElementsAre(&g[2], &g[0], &g[1]));
    g.group.UnregisterToggle(g[0]);
    EXPECT_THAT(g.group.ActiveToggles(), ElementsAre(&g[2], &g[1]));
}

TEST(ToggleGroup, ADeactivatedToggleLeavesAndRejoinsWhenActiveAgain)
{
    UiTestTree tree;
    GroupOfThree g(tree);
    g[0].SetIsOn(true);

    g[0].Owner().SetActive(false);
    // A leaves the group but stays on itself, which is why the log below has no "A:off".
    EXPECT_THAT(g.group.ActiveToggles(), IsEmpty());
    g[1].SetIsOn(true);
    g[0].Owner().SetActive(true);

    // Coming back on, it is the newest choice: the one switched on meanwhile goes off.
    EXPECT_THAT(g.group.ActiveToggles(), ElementsAre(&g[0]));
    // A was on all along, so its return adds no second "A:on"; only B reports.
    EXPECT_THAT(g.log, ElementsAre("A:on", "B:on", "B:off"));
}

TEST(ToggleGroup, StartSwitchesTheFirstOnWhenTheGroupMustKeepOne)
{
    for (bool allowSwitchOff : {false, true}) {
        SCOPED_TRACE(allowSwitchOff);
        UiTestTree tree;
        GroupOfThree g(tree, allowSwitchOff);

        // The first toggle is chosen while this first frame runs, not when it joins the group.
        tree.engine.RunFrame(1.0 / 60);

        EXPECT_EQ(g[0].IsOn(), !allowSwitchOff);
        EXPECT_FALSE(g[1].IsOn());
    }
}

} // namespace
} // namespace platform
