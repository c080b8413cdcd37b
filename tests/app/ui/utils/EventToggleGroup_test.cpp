/*
 * Checks which toggle changes EventToggleGroup reports, and how it takes its listed toggles into
 * the group and lets them go as its object is enabled and disabled. ToggleScene builds everything
 * in a bare engine and collects the reports in `heard`. Joining and subscribing happen on enable,
 * so a test arranges the toggles, calls Enable and then acts. Reports arrive during the call that
 * causes them, so no frames are run.
 */
#include "app/ui/utils/EventToggleGroup.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace CoreV2::UI::Utils {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Toggles A, B and C listed in an event toggle group whose object starts inactive, so a test can arrange the
// toggles before the component's first enable; D is a toggle of no group. Every report is written down by name,
// "-" for none.
struct ToggleScene {
    explicit ToggleScene(bool allowSwitchOff = false)
        : group(engine.CreateObject("Group")), other(engine.CreateObject("Other").AddComponent<platform::ToggleGroup>())
    {
        // Must come before the components are added; on an active object the event group would be
        // enabled while its list is still empty.
        group.SetActive(false);
        toggleGroup = &group.AddComponent<platform::ToggleGroup>();
        toggleGroup->allowSwitchOff = allowSwitchOff;
        events = &group.AddComponent<EventToggleGroup>();
        events->onActiveTogglesChanged.AddListener(
            [this](platform::Toggle* on) { heard.push_back(on ? on->Owner().Name() : "-"); });
        for (const char* name : {"A", "B", "C", "D"})
            toggles.push_back(&engine.CreateObject(name).AddComponent<platform::Toggle>());
        // The list is filled directly and not through AddToggle, so registering the three is left
        // to the first enable.
        events->GetToggles() = {toggles[0], toggles[1], toggles[2]};
    }
    void Enable() { group.SetActive(true); }
    platform::Toggle& operator[](size_t i) { return *toggles.at(i); }

    // Declared first because `group` and `other` are created from it in the initializer list, and
    // members are initialized in order of declaration.
    platform::Engine engine;
    platform::GameObject& group;
    platform::ToggleGroup& other;
    platform::ToggleGroup* toggleGroup = nullptr;
    EventToggleGroup* events = nullptr;
    std::vector<platform::Toggle*> toggles;
    std::vector<std::string> heard;
};

TEST(EventToggleGroup, ReportsTheToggleSwitchedOnAndNothingElse)
{
    struct Case {
        const char* name;
        bool allowSwitchOff;
        std::function<void(ToggleScene&)> act;
        std::vector<std::string> heard;
    };
    // Every case starts with A on and the component enabled; `heard` holds what `act` alone
    // brought about.
    const Case cases[] = {
        {"B on while A is on: A's off report is ignored", false, [](ToggleScene& s) { s[1].SetIsOn(true); }, {"B"}},
        {"one after another",
         false,
         [](ToggleScene& s) {
             s[1].SetIsOn(true);
             s[2].SetIsOn(true);
         },
         {"B", "C"}},
        {"the active one switched off", true, [](ToggleScene& s) { s[0].SetIsOn(false); }, {}},
        {"a listed toggle added again", false, [](ToggleScene& s) { s.events->AddToggle(s[0]); }, {}},
        {"a former toggle after ClearToggles",
         false,
         [](ToggleScene& s) {
             // Clearing the list leaves the listeners on the toggles, so C is still heard.
             s.events->ClearToggles();
             s[2].SetIsOn(true);
         },
         {"C"}},
        {"a former toggle after RemoveAllToggles",
         false,
         [](ToggleScene& s) {
             // This also ends the listening, so the same switch of C goes unheard.
             s.events->RemoveAllToggles();
             s[2].SetIsOn(true);
         },
         {}},
        {"a toggle of the disabled component",
         false,
         [](ToggleScene& s) {
             s.group.SetActive(false);
             s[2].SetIsOn(true);
         },
         {}},
        {"a toggle added later",
         false,
         [](ToggleScene& s) {
             s.events->AddToggle(s[3]);
             s[3].SetIsOn(true);
         },
         {"D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToggleScene scene(c.allowSwitchOff);
        // A is switched on silently and before the enable, which keeps it out of `heard`.
        scene[0].SetIsOnWithoutNotify(true);
        scene.Enable();
        c.act(scene);
        EXPECT_EQ(scene.heard, c.heard);
    }
}

TEST(EventToggleGroup, ListedTogglesAreInTheGroupOnlyWhileItIsEnabled)
{
    ToggleScene scene;
    scene.Enable();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scene[i].Group(), scene.toggleGroup);
        EXPECT_EQ(scene[i].onValueChanged.ListenerCount(), 1u);
    }
    scene.group.SetActive(false);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scene[i].Group(), nullptr);
        EXPECT_EQ(scene[i].onValueChanged.ListenerCount(), 0u);
    }
    // Disabling releases the toggles but keeps the list, which the next enable registers again.
    EXPECT_EQ(scene.events->GetToggles().size(), 3u);
    scene.Enable();
    EXPECT_EQ(scene[2].Group(), scene.toggleGroup);
    // One listener and not two: enabling again does not stack subscriptions.
    EXPECT_EQ(scene[2].onValueChanged.ListenerCount(), 1u);
}

TEST(EventToggleGroup, AToggleOfAnotherGroupIsReportedOnceAndJoins)
{
    ToggleScene scene;
    // C belongs to another group before the enable, which is logged as an error once but does not
    // keep C from being moved over.
    scene[2].SetGroup(&scene.other);
    LogCapture log;
    scene.Enable();
    EXPECT_EQ(log.Count(platform::LogLevel::Error,
                        "EventToggleGroup is trying to register a Toggle that is a member of another group."),
              1u);
    EXPECT_EQ(scene[2].Group(), scene.toggleGroup);
    EXPECT_THAT(scene.other.ActiveToggles(), IsEmpty());
}

TEST(EventToggleGroup, OtherListenersOfListedTogglesGoWhenItSubscribes)
{
    ToggleScene scene;
    int outside = 0;
    scene[0].onValueChanged.AddListener([&outside](bool) { ++outside; });
    scene.Enable();
    // The outside listener has been replaced by the component's own; had it been kept, the count
    // would be 2.
    EXPECT_EQ(scene[0].onValueChanged.ListenerCount(), 1u);

    // B now has two listeners, the component's and this one. Adding B again changes nothing
    // because it is already listed, but adding D makes the component subscribe to its whole list
    // anew, which drops B's outside listener and leaves one.
    scene[1].onValueChanged.AddListener([&outside](bool) { ++outside; });
    scene.events->AddToggle(scene[1]);
    EXPECT_EQ(scene[1].onValueChanged.ListenerCount(), 2u);
    scene.events->AddToggle(scene[3]);
    EXPECT_EQ(scene[1].onValueChanged.ListenerCount(), 1u);
    scene[1].SetIsOn(true);
    EXPECT_EQ(outside, 0);
    EXPECT_THAT(scene.heard, ElementsAre("B"));
}

} // namespace
} // namespace CoreV2::UI::Utils
