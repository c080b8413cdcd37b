#pragma once

// A piece of behaviour on a GameObject, which owns it. The engine calls its hooks in this order: Awake once, when
// its object first becomes active in the scene; OnEnable each time it becomes active and enabled; Start once,
// before its first Update; Update every frame while active and enabled; OnDisable when it stops being so; OnDestroy
// when its object is destroyed. An exception escaping a hook is logged and the frame goes on; one escaping Awake
// also ends the component's lifecycle there: it gets none of the later hooks. UI thread only.

#include "platform/base/Object.h"
#include "platform/jobs/Scheduler.h"

#include <string>

namespace platform {

class Engine;
class Fields;
class GameObject;
class Needs;

class Component : public Object {
public:
    GameObject& Owner() const { return *owner; }
    Engine& GetEngine() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // Names every serialized and injected field once (see Fields).
    virtual void Visit(Fields&) {}
    // States what the component needs beyond what its fields' forms say (see Needs); the loader calls it once the
    // file's references are set, before anything runs, and refuses the file at the first need not met.
    virtual void CheckNeeds(const Needs&) const {}
    // The name scene files use for this type, or the C++ name when it was added from code.
    const std::string& TypeName() const { return typeName; }

    // Runs the job to its first wait; it ends when this component is destroyed.
    JobHandle StartJob(Job job);

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class GameObject;

    GameObject* owner = nullptr;
    std::string typeName;
    bool enabled = true;
    bool awoken = false;
    bool failedAwake = false;
    bool enabledCalled = false;
    bool startQueued = false;
    bool started = false;
};

} // namespace platform
