/*
 * Moves the scene's objects and components through their lifecycle, frame by frame. The flags on a
 * component record how far it has come, and loading, SetEnabled and destruction all go through
 * WakeComponent and SleepComponent, which keep those flags in step with the hooks. Starts and
 * destructions wait as weak references in pendingStart and pendingDestroy until RunStarts and
 * FlushDestroyed take them up. Hooks run guarded, and the waking, sleeping and updating loops
 * count by index because a hook may lengthen the lists they walk.
 */
#include "platform/runtime/Engine.h"

#include "platform/base/Guarded.h"
#include "platform/base/Time.h"
#include "platform/runtime/Injection.h"
#include "platform/runtime/Installer.h"

#include <algorithm>

namespace platform {

Engine::Engine() { Time::Reset(); }

Engine::~Engine()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // The scene ends as Destroy ends an object, but all of it at once: every hook runs before any object is freed,
    // so a hook may still reach objects of other roots. Objects go before the scheduler and the services they use.
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]->ActiveSelf())
            SleepTree(*roots[i]);
    }
    for (size_t i = 0; i < roots.size(); ++i)
        RunDestroyHooks(*roots[i]);
    roots.clear();
    for (Event<>& each : stages)
        each.RemoveAllListeners();
    // Popped one by one because a vector does not promise to destroy its elements last to first,
    // and a later service may hold an earlier one.
    while (!services.empty())
        services.pop_back();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    return AddInstance(std::move(object), parent);
}

void Engine::StartScene(std::vector<std::unique_ptr<GameObject>> loadedRoots)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Keeps the steps below off roots already in the scene: with 2 present and 3 loaded, they
    // begin at index 2.
    size_t first = roots.size();
    for (auto& root : loadedRoots) {
        MarkLive(*root);
        roots.push_back(std::move(root));
    }
    std::vector<Installer*> installers;
    for (size_t i = first; i < roots.size(); ++i)
        CollectInstallers(*roots[i], installers);
    // All installers bind before anything is injected, so a component in the first loaded root can
    // receive what an installer in the last one binds.
    for (Installer* installer : installers)
        RunGuarded([&] { installer->InstallBindings(container); });
    for (size_t i = first; i < roots.size(); ++i)
        InjectInto(container, *roots[i]);
    for (size_t i = first; i < roots.size(); ++i) {
        if (roots[i]->ActiveSelf())
            WakeTree(*roots[i]);
    }
}

GameObject& Engine::AddInstance(std::unique_ptr<GameObject> instance, GameObject* parent)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    GameObject& object = *instance;
    if (parent) {
        parent->AddChild(std::move(instance));
        return object;
    }
    // Injection comes before waking, so Awake and OnEnable can already use the injected fields.
    InjectInto(container, object);
    roots.push_back(std::move(instance));
    MarkLive(object);
    if (object.ActiveSelf())
        WakeTree(object);
    return object;
}

void Engine::Destroy(GameObject& object)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Asking twice for the same object is harmless: by the second entry the weak reference is
    // empty.
    pendingDestroy.emplace_back(&object);
}

GameObject* Engine::Find(std::string_view path) const
{
    // "A/B/C" looks for a root named "A" and hands "B/C" to it; without a slash the whole path is
    // the root's name. The first root with that name decides the result.
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& root : roots) {
        if (root->Name() == head)
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

void Engine::RunFrame(double unscaledSeconds)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Time::BeginFrame(unscaledSeconds);
    scheduler.BeginFrame();
    // Objects destroyed between frames (by test hooks) are gone before anything of this frame sees them.
    FlushDestroyed();

    RunStages(FrameStage::Input);
    FlushDestroyed();

    dispatcher.RunPending(scheduler);
    RunStages(FrameStage::AfterDispatch);
    FlushDestroyed();

    RunStarts();
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]->ActiveSelf())
            RunUpdates(*roots[i]);
    }
    FlushDestroyed();

    scheduler.RunFrameJobs(Time::TimeSinceStart());
    FlushDestroyed();

    RunStages(FrameStage::Render);

    scheduler.RunEndOfFrameJobs();
    FlushDestroyed();

    Time::EndFrame();
}

void Engine::RunDispatched()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    dispatcher.RunPending(scheduler);
    FlushDestroyed();
}

FrameStageHandle Engine::AddFrameStage(FrameStage stage, std::function<void()> work)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Guarded one by one: a stage that throws does not keep the later ones from running.
    auto id = stages[static_cast<size_t>(stage)].AddListener([work = std::move(work)] { RunGuarded(work); });
    // The handle keeps the token only weakly, so a handle that outlives the engine can tell that
    // it is gone.
    return FrameStageHandle(*this, alive, stage, id);
}

void Engine::RemoveFrameStage(FrameStage stage, Event<>::ListenerId id)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    stages[static_cast<size_t>(stage)].RemoveListener(id);
}

void Engine::RunStages(FrameStage stage) { stages[static_cast<size_t>(stage)].Invoke(); }

// Inactive children are marked too: live means being in the scene, not being awake. Until it is
// set, SetEnabled runs no hooks.
void Engine::MarkLive(GameObject& object)
{
    object.live = true;
    for (auto& child : object.children)
        MarkLive(*child);
}

void Engine::WakeTree(GameObject& object)
{
    ++treeChanges;
    // Indexes, not iterators: a hook may add components or children meanwhile.
    for (size_t i = 0; i < object.components.size(); ++i)
        WakeComponent(*object.components[i]);
    for (size_t i = 0; i < object.children.size(); ++i) {
        // This refers to the object itself, not to its slot in the vector, so it stays valid when
        // a hook adds children and the vector reallocates.
        GameObject& child = *object.children[i];
        if (child.activeSelf)
            WakeTree(child);
    }
}

void Engine::SleepTree(GameObject& object)
{
    ++treeChanges;
    for (size_t i = 0; i < object.components.size(); ++i)
        SleepComponent(*object.components[i]);
    for (size_t i = 0; i < object.children.size(); ++i) {
        GameObject& child = *object.children[i];
        if (child.activeSelf)
            SleepTree(child);
    }
}

// Awake depends on the object alone, so a disabled component on a waking object still gets it;
// OnEnable waits until the component is enabled as well.
void Engine::WakeComponent(Component& component)
{
    if (!component.awoken) {
        // Set before the call, so an Awake that switches its own component off and on does not run
        // a second time.
        component.awoken = true;
        component.failedAwake = !RunGuarded([&] { component.Awake(); });
    }
    // A component that could not set itself up would only fail again, or worse, in its later steps.
    if (component.failedAwake || !component.enabled || component.enabledCalled ||
        !component.Owner().ActiveInHierarchy())
        return;
    // Set before the hook: if OnEnable disables its own component, SleepComponent finds the flag
    // set and runs the matching OnDisable.
    component.enabledCalled = true;
    RunGuarded([&] { component.OnEnable(); });
    // A component enabled, disabled and enabled again before its first frame keeps a single entry
    // in the queue.
    if (!component.started && !component.startQueued) {
        component.startQueued = true;
        pendingStart.emplace_back(&component);
    }
}

void Engine::SleepComponent(Component& component)
{
    // Pairs each OnDisable with an earlier OnEnable; a component that never got that far is passed
    // over.
    if (!component.enabledCalled)
        return;
    component.enabledCalled = false;
    RunGuarded([&] { component.OnDisable(); });
}

void Engine::RunStarts()
{
    std::vector<Weak<Component>> due;
    // A component first enabled by one of these Start calls lands in the emptied queue and starts
    // in the next frame.
    due.swap(pendingStart);
    for (auto& weak : due) {
        Component* component = weak.Get();
        if (!component)
            continue;
        // Cleared even when the component is skipped below; otherwise WakeComponent would not
        // queue it again and it would never start.
        component->startQueued = false;
        // A component disabled before its first frame starts when it is enabled again.
        if (component->started || !component->enabledCalled)
            continue;
        // Set before the call, so a Start that throws is not repeated, and Update still follows.
        component->started = true;
        RunGuarded([&] { component->Start(); });
    }
}

void Engine::RunUpdates(GameObject& object)
{
    for (size_t i = 0; i < object.components.size(); ++i) {
        Component& component = *object.components[i];
        // Components enabled during this pass have not started yet, so their first Update waits
        // for the next frame's Start.
        if (component.started && component.enabledCalled)
            RunGuarded([&] { component.Update(); });
        // An Update may have deactivated this object.
        if (!object.activeSelf)
            return;
    }
    for (size_t i = 0; i < object.children.size(); ++i) {
        GameObject& child = *object.children[i];
        if (child.activeSelf)
            RunUpdates(child);
    }
}

void Engine::FlushDestroyed()
{
    // Hooks run here may destroy further objects; those go into the fresh list and are handled
    // before this returns.
    while (!pendingDestroy.empty()) {
        std::vector<Weak<GameObject>> due;
        due.swap(pendingDestroy);
        for (auto& weak : due) {
            // Gone already when an ancestor went first.
            if (GameObject* object = weak.Get())
                DestroyNow(*object);
        }
    }
}

void Engine::DestroyNow(GameObject& object)
{
    if (object.ActiveInHierarchy())
        SleepTree(object);
    // The hooks run while the object is still linked to its parent and children, so they can still
    // reach both.
    RunDestroyHooks(object);
    auto& siblings = object.parent ? object.parent->children : roots;
    auto found = std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == &object; });
    // Erasing frees the object and its subtree; the reference is dead from here on.
    if (found != siblings.end())
        siblings.erase(found);
}

void Engine::RunDestroyHooks(GameObject& object)
{
    // Lists the tree level by level: A with children B and C, and D under B, gives A, B, C, D.
    std::vector<GameObject*> order{&object};
    for (size_t i = 0; i < order.size(); ++i) {
        for (auto& child : order[i]->children)
            order.push_back(child.get());
    }
    for (GameObject* each : order) {
        for (auto& component : each->components) {
            // A component that is asleep now but woke once still gets OnDestroy.
            if (component->awoken && !component->failedAwake)
                RunGuarded([&] { component->OnDestroy(); });
        }
    }
}

} // namespace platform
