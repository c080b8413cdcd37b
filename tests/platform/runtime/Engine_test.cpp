/*
 * Checks the engine from outside: the order in which components get their lifecycle hooks, how
 * activation spreads through a hierarchy, when destroyed objects really go, how long frame stages
 * run, and what an exception in a hook does to everything around it. Most tests give one string
 * list to Recorder components, step the engine with RunFrame and compare the list with the
 * expected sequence. That list is declared before the Engine, because destroying the engine still
 * runs hooks that write into it.
 */
#include "platform/runtime/Engine.h"

#include "platform/base/Time.h"
#include "support/LogCapture.h"
#include "tests/platform/support/Recorder.h"
#include "tests/platform/support/UpdateHook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;
using ::testing::UnorderedElementsAre;
using testing::UpdateHook;

constexpr double Frame = 1.0 / 60;

// On an active object AddComponent runs Awake and OnEnable before it returns, while Start waits
// for the next frame. The order of the whole list also shows that Start comes once, ahead of the
// first Update.
TEST(Engine, HooksRunInLifecycleOrderAndStartOnceBeforeFirstUpdate)
{
    std::vector<std::string> log;
    Engine engine;
    GameObject& object = engine.CreateObject("Object");
    object.AddComponent<Recorder>(log, "c");
    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));

    engine.RunFrame(Frame);
    engine.RunFrame(Frame);
    engine.Destroy(object);
    // Two more frames follow the Destroy, so a stray Update or a second OnDestroy would show up in
    // the list.
    engine.RunFrame(Frame);
    engine.RunFrame(Frame);

    EXPECT_THAT(log,
                ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.Update", "c.OnDisable", "c.OnDestroy"));
}

// The order between objects is left open, hence the unordered matchers; only which components get
// a hook is fixed.
TEST(Engine, DeactivatingParentDisablesActiveDescendantsAndReactivatingEnablesThem)
{
    std::vector<std::string> log;
    Engine engine;
    GameObject& parent = engine.CreateObject("Parent");
    parent.AddComponent<Recorder>(log, "parent");
    GameObject& child = engine.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(log, "child");
    GameObject& grandchild = engine.CreateObject("Grandchild", &child);
    grandchild.AddComponent<Recorder>(log, "grandchild");
    GameObject& sleeper = engine.CreateObject("Sleeper", &parent);
    // Deactivated before it gets its component, so the Recorder never wakes. Its own flag stays
    // false when the parent comes back, which is why no "sleeper" entry may appear in the lists
    // below.
    sleeper.SetActive(false);
    sleeper.AddComponent<Recorder>(log, "sleeper");
    // Uses up Start and the first Update, so the lists checked after the clear hold only what the
    // activation changes cause.
    engine.RunFrame(Frame);
    log.clear();

    parent.SetActive(false);
    EXPECT_THAT(log, UnorderedElementsAre("parent.OnDisable", "child.OnDisable", "grandchild.OnDisable"));
    // ActiveSelf is the object's own flag, which the parent's change leaves alone;
    // ActiveInHierarchy also depends on the ancestors. Keeping the two apart is what lets
    // reactivation restore the earlier state.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    log.clear();
    // Setting the flag to the value it already has must not send a second OnDisable, and the frame
    // shows that disabled components get no Update.
    parent.SetActive(false);
    engine.RunFrame(Frame);
    EXPECT_THAT(log, IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(log, UnorderedElementsAre("parent.OnEnable", "child.OnEnable", "grandchild.OnEnable"));
    log.clear();
    // Start is not repeated after a reactivation: Update is the only hook of this frame.
    engine.RunFrame(Frame);
    EXPECT_THAT(log, UnorderedElementsAre("parent.Update", "child.Update", "grandchild.Update"));
}

TEST(Engine, ObjectCreatedInactiveGetsAwakeOnlyWhenFirstActivated)
{
    struct Case {
        const char* name;
        // Builds the inactive object carrying a Recorder; returns the object to activate.
        std::function<GameObject&(Engine&, std::vector<std::string>&)> build;
    };
    // Each case reaches the same state by another route: a Recorder is in place but has had no
    // hook. The returned object is the one whose activation makes the whole chain active, so it is
    // the parent where the parent is what holds the child back.
    const Case cases[] = {
        {"inactive itself",
         [](Engine& engine, std::vector<std::string>& log) -> GameObject& {
             GameObject& object = engine.CreateObject("Object");
             object.SetActive(false);
             object.AddComponent<Recorder>(log, "c");
             return object;
         }},
        {"under an inactive parent",
         [](Engine& engine, std::vector<std::string>& log) -> GameObject& {
             GameObject& parent = engine.CreateObject("Parent");
             parent.SetActive(false);
             engine.CreateObject("Child", &parent).AddComponent<Recorder>(log, "c");
             return parent;
         }},
        {"inactive itself, activated while its parent is still inactive",
         [](Engine& engine, std::vector<std::string>& log) -> GameObject& {
             GameObject& parent = engine.CreateObject("Parent");
             parent.SetActive(false);
             GameObject& child = engine.CreateObject("Child", &parent);
             child.SetActive(false);
             child.AddComponent<Recorder>(log, "c");
             // The child's own flag is now true, but the parent still keeps it inactive, so this
             // call must not wake the component.
             child.SetActive(true);
             return parent;
         }},
        {"instantiated from an inactive template",
         [](Engine& engine, std::vector<std::string>& log) -> GameObject& {
             // An object built directly, not through CreateObject, stays outside the engine's
             // hierarchy until AddInstance takes ownership of it.
             auto copy = std::make_unique<GameObject>(engine, "Copy");
             copy->SetActive(false);
             copy->AddComponent<Recorder>(log, "c");
             return engine.AddInstance(std::move(copy), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Engine engine;
        GameObject& toActivate = c.build(engine, log);
        // A whole frame passes while the object is inactive, to show that neither waking nor
        // starting is done behind its back.
        engine.RunFrame(Frame);
        EXPECT_THAT(log, IsEmpty());

        toActivate.SetActive(true);
        EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable"));
        engine.RunFrame(Frame);
        EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update"));
    }
}

// A detached tree holds its hooks back even though its objects are active. AddInstance then runs
// them before it returns, going down the tree and finishing Awake and OnEnable of one component
// before the next one wakes.
TEST(Engine, TemplateRunsNoHooksWhileBuiltAndWakesBeforeAddInstanceReturns)
{
    std::vector<std::string> log;
    Engine engine;
    GameObject& parent = engine.CreateObject("Parent");
    auto copy = std::make_unique<GameObject>(engine, "Copy");
    copy->AddComponent<Recorder>(log, "root");
    auto inner = std::make_unique<GameObject>(engine, "Inner");
    inner->AddComponent<Recorder>(log, "inner");
    copy->AddChild(std::move(inner));
    EXPECT_THAT(log, IsEmpty());

    // The unique_ptr is empty after this call, so the returned reference is the way to reach the
    // copy from here on.
    GameObject& added = engine.AddInstance(std::move(copy), &parent);

    EXPECT_THAT(log, ElementsAre("root.Awake", "root.OnEnable", "inner.Awake", "inner.OnEnable"));
    EXPECT_EQ(engine.Find("Parent/Copy/Inner"), &added.Child(0));
}

// Awake and OnEnable run inside AddComponent even in the middle of an update, but the newcomer is
// not updated in the frame that added it.
TEST(Engine, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate)
{
    std::vector<std::string> log;
    Engine engine;
    GameObject& object = engine.CreateObject("Object");
    bool added = false;
    // This hook runs in both frames; the flag limits it to adding one Recorder, or the second
    // frame would add another and lengthen the list.
    object.AddComponent<UpdateHook>([&] {
        if (!added)
            object.AddComponent<Recorder>(log, "late");
        added = true;
    });

    engine.RunFrame(Frame);
    EXPECT_THAT(log, ElementsAre("late.Awake", "late.OnEnable"));
    engine.RunFrame(Frame);
    EXPECT_THAT(log, ElementsAre("late.Awake", "late.OnEnable", "late.Start", "late.Update"));
}

// A Start that is still owed survives being disabled. Each switch between the frames sends its own
// OnEnable or OnDisable at once, yet the next frame runs Start a single time.
TEST(Engine, ComponentDisabledBeforeItsFirstFrameStartsOnceWhenEnabled)
{
    std::vector<std::string> log;
    Engine engine;
    auto& component = engine.CreateObject("Object").AddComponent<Recorder>(log, "c");
    component.SetEnabled(false);
    engine.RunFrame(Frame);
    component.SetEnabled(true);
    component.SetEnabled(false);
    component.SetEnabled(true);
    engine.RunFrame(Frame);
    engine.RunFrame(Frame);

    EXPECT_THAT(log, ElementsAre("c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable", "c.OnDisable", "c.OnEnable",
                                 "c.Start", "c.Update", "c.Update"));
}

// Destroy only marks an object: it stays usable for the rest of the phase that destroyed it, and
// by the end of the frame the hooks have run and the weak handles are empty.
TEST(Engine, DestroyedObjectLastsUntilThePhaseEndsThenItsWeakHandlesReadEmpty)
{
    std::vector<std::string> log;
    Engine engine;
    GameObject& panel = engine.CreateObject("Panel");
    panel.AddComponent<Recorder>(log, "panel");
    GameObject& inner = engine.CreateObject("Inner", &panel);
    auto& innerComponent = inner.AddComponent<Recorder>(log, "inner");
    Weak<GameObject> weakPanel(&panel);
    Weak<GameObject> weakInner(&inner);
    Weak<Component> weakComponent(&innerComponent);
    bool presentInPhase = false;
    engine.CreateObject("Closer").AddComponent<UpdateHook>([&] {
        // The count reads 1 in the second frame. The first one passes untouched and uses up every
        // Start, so the cleared list covers just the frame with the destruction.
        if (Time::FrameCount() != 1)
            return;
        // Destroying twice, and a descendant too, is harmless: each component still gets one OnDestroy.
        engine.Destroy(inner);
        engine.Destroy(panel);
        engine.Destroy(panel);
        // Read after all three Destroy calls but still inside the update, so it shows that other
        // code in the same phase can go on using the objects.
        presentInPhase = weakPanel.Get() == &panel && weakInner.Get() == &inner && panel.Name() == "Panel";
    });
    engine.RunFrame(Frame);
    log.clear();

    engine.RunFrame(Frame);

    EXPECT_TRUE(presentInPhase);
    EXPECT_TRUE(weakPanel.IsEmpty());
    EXPECT_TRUE(weakInner.IsEmpty());
    EXPECT_TRUE(weakComponent.IsEmpty());
    EXPECT_EQ(engine.Find("Panel"), nullptr);
    // Only "Closer" is left as a root.
    EXPECT_EQ(engine.RootCount(), 1u);
    ASSERT_THAT(log, UnorderedElementsAre("panel.Update", "inner.Update", "inner.OnDisable", "inner.OnDestroy",
                                          "panel.OnDisable", "panel.OnDestroy"));
    // Position of an entry in the list. A missing entry would give the list's size, so the ASSERT
    // above has to establish first that each one is there.
    auto at = [&](const char* entry) { return std::find(log.begin(), log.end(), entry) - log.begin(); };
    EXPECT_LT(at("inner.OnDisable"), at("inner.OnDestroy"));
    EXPECT_LT(at("panel.OnDisable"), at("panel.OnDestroy"));
}

// Runs a callable from OnDestroy, so a test can look at the rest of the engine at that very
// moment.
class DestroyHook : public Component {
public:
    explicit DestroyHook(std::function<void()> onDestroy) : hook(std::move(onDestroy)) {}

protected:
    void OnDestroy() override { hook(); }

private:
    std::function<void()> hook;
};

// Shutdown makes two passes over all roots, OnDisable for what is active and then OnDestroy for
// what has been awake, so an OnDestroy hook can still reach objects under other roots.
TEST(Engine, DestroyingTheEngineDisablesEveryActiveComponentThenDestroysEveryWokenOne)
{
    std::vector<std::string> log;
    bool otherRootThere = false;
    {
        Engine engine;
        GameObject& first = engine.CreateObject("First");
        first.AddComponent<Recorder>(log, "first");
        engine.CreateObject("Child", &first).AddComponent<Recorder>(log, "child");
        GameObject& second = engine.CreateObject("Second");
        second.AddComponent<Recorder>(log, "second");
        // Every hook runs before any object goes: the first root's last hook still finds the second root.
        first.AddComponent<DestroyHook>([&, other = Weak<GameObject>(&second)] { otherRootThere = !other.IsEmpty(); });
        GameObject& asleep = engine.CreateObject("Asleep");
        // Wakes here and is deactivated afterwards. Its OnDisable is therefore already spent and
        // cleared with the log, and only OnDestroy is still due at shutdown.
        asleep.AddComponent<Recorder>(log, "asleep");
        asleep.SetActive(false);
        GameObject& neverWoken = engine.CreateObject("NeverWoken");
        // Inactive before the component arrives, so Awake never runs, and a component that never
        // woke gets no OnDestroy either.
        neverWoken.SetActive(false);
        neverWoken.AddComponent<Recorder>(log, "neverWoken");
        engine.RunFrame(Frame);
        // What the list holds after the closing brace was written by the engine's destructor
        // alone.
        log.clear();
    }

    EXPECT_THAT(log, ElementsAre("first.OnDisable", "child.OnDisable", "second.OnDisable", "first.OnDestroy",
                                 "child.OnDestroy", "second.OnDestroy", "asleep.OnDestroy"));
    EXPECT_TRUE(otherRootThere);
}

// The handle owns the registration: removing it, or assigning another handle over it, ends the
// stage, while moving it carries the stage along.
TEST(Engine, FrameStageRunsWhileItsHandleLives)
{
    struct Case {
        const char* name;
        // What happens to the handle of the stage "b" between the two frames, or during the first.
        void (*handle)(FrameStageHandle& b, FrameStageHandle& moved);
        // Expected calls over both frames. With "b" gone after the first frame, the second adds
        // only "a", which gives three entries instead of four.
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"kept", [](FrameStageHandle&, FrameStageHandle&) {}, {"a", "b", "a", "b"}},
        {"removed", [](FrameStageHandle& b, FrameStageHandle&) { b.Remove(); }, {"a", "b", "a"}},
        {"destroyed by a new one",
         [](FrameStageHandle& b, FrameStageHandle&) { b = FrameStageHandle(); },
         {"a", "b", "a"}},
        {"moved away",
         [](FrameStageHandle& b, FrameStageHandle& moved) { moved = std::move(b); },
         {"a", "b", "a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<std::string> runs;
        FrameStageHandle a = engine.AddFrameStage(FrameStage::Input, [&] { runs.push_back("a"); });
        FrameStageHandle b = engine.AddFrameStage(FrameStage::Input, [&] { runs.push_back("b"); });
        // Lives through the second frame. If the handle moved into it were to die inside the
        // case's function, the stage would end with it.
        FrameStageHandle moved;

        engine.RunFrame(Frame);
        c.handle(b, moved);
        engine.RunFrame(Frame);

        EXPECT_EQ(runs, c.runs);
    }
}

// Removal takes effect within the running frame, so the engine may not go on calling stages from a
// list fixed at the frame's start.
TEST(Engine, FrameStageRemovedByAnEarlierOneDoesNotRunInThatFrame)
{
    Engine engine;
    std::vector<std::string> runs;
    // Declared ahead of the first stage, whose lambda captures it by reference, and filled in
    // below before any frame runs. In the second frame Remove is called on a handle that is
    // already removed, which must do nothing.
    FrameStageHandle later;
    FrameStageHandle first = engine.AddFrameStage(FrameStage::Render, [&] {
        runs.push_back("first");
        later.Remove();
    });
    later = engine.AddFrameStage(FrameStage::Render, [&] { runs.push_back("later"); });

    engine.RunFrame(Frame);
    engine.RunFrame(Frame);

    EXPECT_THAT(runs, ElementsAre("first", "first"));
}

// Both Remove and the handle's own destructor run after the engine is gone. There is no
// expectation to check; the test passes by getting through them.
TEST(Engine, FrameStageHandleThatOutlivesItsEngineRemovesNothing)
{
    FrameStageHandle handle;
    {
        Engine engine;
        handle = engine.AddFrameStage(FrameStage::Input, [] {});
    }
    handle.Remove();
}

enum class Hook { Awake, OnEnable, Start, Update, OnDisable, OnDestroy };

// Throws from one hook, the first time it runs.
class Thrower : public Component {
public:
    explicit Thrower(Hook hook) : failing(hook) {}

protected:
    void Awake() override { MaybeThrow(Hook::Awake); }
    void OnEnable() override { MaybeThrow(Hook::OnEnable); }
    void Start() override { MaybeThrow(Hook::Start); }
    void Update() override { MaybeThrow(Hook::Update); }
    void OnDisable() override { MaybeThrow(Hook::OnDisable); }
    void OnDestroy() override { MaybeThrow(Hook::OnDestroy); }

private:
    // The flag is set before the throw, since nothing after the throw would run. It keeps Update,
    // which comes every frame, from failing twice, so the log can be checked for exactly one
    // entry.
    void MaybeThrow(Hook hook)
    {
        if (hook != failing || thrown)
            return;
        thrown = true;
        throw std::runtime_error("hook failed on purpose");
    }
    Hook failing;
    bool thrown = false;
};

// The Thrower is added ahead of its sibling and above the child, so a failure that cut a loop
// short would cost them a hook. Each round lets another hook fail.
TEST(Engine, ExceptionEscapingHookIsLoggedAndEverythingElseGoesOn)
{
    const struct {
        const char* name;
        Hook hook;
    } cases[] = {
        {"Awake", Hook::Awake},   {"OnEnable", Hook::OnEnable},   {"Start", Hook::Start},
        {"Update", Hook::Update}, {"OnDisable", Hook::OnDisable}, {"OnDestroy", Hook::OnDestroy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        std::vector<std::string> log;
        Engine engine;
        GameObject& object = engine.CreateObject("Object");
        object.AddComponent<Thrower>(c.hook);
        object.AddComponent<Recorder>(log, "sibling");
        engine.CreateObject("Child", &object).AddComponent<Recorder>(log, "child");
        int jobResumes = 0;
        // The counter is passed as a parameter, not captured: a coroutine keeps copies of its
        // parameters in its own frame, but captures stay in the lambda object, which the coroutine
        // does not keep alive.
        auto job = [](int* resumes) -> Job {
            for (;;) {
                co_await Wait::NextFrame();
                ++*resumes;
            }
        };
        engine.Jobs().Start(job(&jobResumes));

        engine.RunFrame(Frame);
        engine.RunFrame(Frame);
        engine.Destroy(object);
        engine.RunFrame(Frame);

        EXPECT_EQ(capture.Count(LogLevel::Exception, "hook failed on purpose"), 1u);
        // One resume for each of the three frames, so the failing hook did not hold up the jobs
        // either.
        EXPECT_EQ(jobResumes, 3);
        for (const char* name : {"sibling", "child"}) {
            // Picks one component's hooks out of the shared list, turning "child.Awake" into
            // "Awake". Two Updates are expected because the object is destroyed before the third
            // frame.
            std::vector<std::string> hooks;
            for (const std::string& entry : log) {
                if (entry.starts_with(std::string(name) + "."))
                    hooks.push_back(entry.substr(entry.find('.') + 1));
            }
            EXPECT_THAT(hooks, ElementsAre("Awake", "OnEnable", "Start", "Update", "Update", "OnDisable", "OnDestroy"))
                << name;
        }
    }
}

// Throws from Awake every time, and writes each later hook it gets into the list.
class FailsToWake : public Recorder {
public:
    using Recorder::Recorder;

protected:
    // Takes the place of the Recorder's noting Awake, so any "failed." entry in the list would be
    // a hook that came after the failure.
    void Awake() override { throw std::runtime_error("could not wake"); }
};

// A failed Awake is final: neither frames, nor switching the object off and on, nor destroying it
// brings the component another hook, while its sibling carries on as usual.
TEST(Engine, ComponentWhoseAwakeThrewGetsNoLaterHooks)
{
    LogCapture capture;
    std::vector<std::string> log;
    Engine engine;
    GameObject& object = engine.CreateObject("Object");
    object.AddComponent<FailsToWake>(log, "failed");
    object.AddComponent<Recorder>(log, "sibling");
    engine.RunFrame(Frame);
    object.SetActive(false);
    object.SetActive(true);
    engine.RunFrame(Frame);
    engine.Destroy(object);
    engine.RunFrame(Frame);

    // Awake would throw on every call, so a count of one also proves that reactivation did not try
    // it again.
    EXPECT_EQ(capture.Count(LogLevel::Exception, "could not wake"), 1u);
    EXPECT_THAT(log,
                ElementsAre("sibling.Awake", "sibling.OnEnable", "sibling.Start", "sibling.Update", "sibling.OnDisable",
                            "sibling.OnEnable", "sibling.Update", "sibling.OnDisable", "sibling.OnDestroy"));
}

} // namespace
} // namespace platform
