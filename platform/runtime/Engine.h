#pragma once

// The runtime: the scene's root objects, the job scheduler, the main-thread dispatcher and the container, and the
// frame loop. One frame, on the UI thread, runs in this order:
//   1. input stages (the event system routes pointer and key events);
//   2. the dispatcher runs what other threads posted, then the after-dispatch stages (the SDKs' executors);
//   3. Start for components enabled since the last frame, then Update;
//   4. jobs waiting for the next frame, then jobs whose seconds are due;
//   5. render stages (layout, then drawing);
//   6. jobs waiting for the end of the frame;
//   7. the clock advances by the frame's scaled duration.
// Destroyed objects go at the end of the phase that destroyed them. Destroying the engine ends the whole scene in
// the components' order: OnDisable for every active component, then OnDestroy for every woken one, then the objects
// go. One engine per process drives Time.

#include "platform/base/Event.h"
#include "platform/base/ThreadChecker.h"
#include "platform/di/DiContainer.h"
#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/jobs/Scheduler.h"
#include "platform/runtime/FrameStageHandle.h"
#include "platform/runtime/GameObject.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scheduler& Jobs() { return scheduler; }
    MainThreadDispatcher& Dispatcher() { return dispatcher; }
    DiContainer& Container() { return container; }

    // A new, active object in the scene, the last child of `parent` (or the last root).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Puts loaded root objects in the scene: installers bind, then every component is injected, then active
    // objects wake up (Awake and OnEnable per component, parents before children).
    void StartScene(std::vector<std::unique_ptr<GameObject>> loadedRoots);
    // Puts a built copy of a template under `parent`: it is injected and, if active, woken before this returns.
    GameObject& AddInstance(std::unique_ptr<GameObject> instance, GameObject* parent);
    // Destroys the object and its subtree once the current phase ends: OnDisable, then OnDestroy.
    void Destroy(GameObject& object);

    size_t RootCount() const { return roots.size(); }
    GameObject& Root(size_t index) const { return *roots.at(index); }
    // "Root/Child/..." from the scene's roots.
    GameObject* Find(std::string_view path) const;

    template <class T>
    T* FindComponent() const
    {
        for (auto& root : roots) {
            if (T* found = FindComponentIn<T>(*root))
                return found;
        }
        return nullptr;
    }

    void RunFrame(double unscaledSeconds);
    // Runs, outside any frame, what other threads handed to the UI thread: at exit, once the workers are done, so
    // that their last reports are not lost with the frames that would have run them.
    void RunDispatched();
    // Platform work that runs at a fixed point of every frame, in the order it was added, while the handle lives.
    [[nodiscard]] FrameStageHandle AddFrameStage(FrameStage stage, std::function<void()> work);

    // Platform services (the renderer, localization, ...), one per type: owned by the engine, destroyed in the
    // reverse order of their adding (a later one may hold an earlier one), and bound in the container at once, so
    // that components receive them by injection like the scene's own services.
    template <class T>
    T& AddService(std::unique_ptr<T> service)
    {
        T& result = *service;
        container.Bind<T>(result);
        services.push_back(std::shared_ptr<void>(std::move(service)));
        return result;
    }

    const ThreadChecker& UiThread() const { return uiThread; }
    // Grows whenever part of the scene wakes or goes to sleep (a page shown or hidden, a popup over it): what was on
    // screen before may no longer be what a pointer lands on.
    std::uint64_t TreeChanges() const { return treeChanges; }
    // For a part of the scene that comes to show something else without waking or sleeping (a recycled list entry
    // bound to another entry): a press aimed at what was there before must not land on it.
    void NoteTreeChange() { ++treeChanges; }

private:
    friend class GameObject;
    friend class Component;
    friend class FrameStageHandle;

    template <class T>
    static T* FindComponentIn(const GameObject& object)
    {
        if (T* found = object.GetComponent<T>())
            return found;
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            if (T* found = FindComponentIn<T>(object.Child(i)))
                return found;
        }
        return nullptr;
    }

    void MarkLive(GameObject& object);
    void WakeTree(GameObject& object);
    void SleepTree(GameObject& object);
    void WakeComponent(Component& component);
    void SleepComponent(Component& component);
    void RunStarts();
    void RunUpdates(GameObject& object);
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    // OnDestroy for the object's woken components, parents first.
    void RunDestroyHooks(GameObject& object);

    ThreadChecker uiThread;
    Scheduler scheduler;
    MainThreadDispatcher dispatcher;
    DiContainer container;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Weak<Component>> pendingStart;
    std::vector<Weak<GameObject>> pendingDestroy;
    // One per FrameStage, in its order.
    std::array<Event<>, 3> stages;
    // Expires before the stages go: handles held by the services no longer reach them then.
    std::shared_ptr<const void> alive = std::make_shared<char>(0);
    std::vector<std::shared_ptr<void>> services;
    std::uint64_t treeChanges = 0;

    void RunStages(FrameStage stage);
    void RemoveFrameStage(FrameStage stage, Event<>::ListenerId id);
};

} // namespace platform
