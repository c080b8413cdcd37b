#pragma once

// A node of the scene: a name, an active flag, a parent, ordered children and ordered components, all owned by it.
// An object is active in the hierarchy when it and all its ancestors are active; only then do its components run.
// Objects are created through the Engine (or the scene loader) and destroyed with Engine::Destroy. UI thread only.

#include "platform/base/Object.h"
#include "platform/runtime/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Engine;

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Engine& GetEngine() const { return *engine; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject& Child(size_t index) const { return *children.at(index); }
    // Takes ownership of `child` as the last child; hooks run if this object is in the scene.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // "A/B/C" below this object; an empty path is the object itself.
    GameObject* Find(std::string_view path) const;
    // Names from the root down, joined with '/'.
    std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component), "");
        return result;
    }
    // Takes ownership; hooks run if this object is already in the scene.
    Component& Attach(std::unique_ptr<Component> component, std::string typeName);

    template <class T>
    T* GetComponent() const
    {
        for (auto& component : components) {
            if (auto* match = dynamic_cast<T*>(component.get()))
                return match;
        }
        return nullptr;
    }
    size_t ComponentCount() const { return components.size(); }
    Component& ComponentAt(size_t index) const { return *components.at(index); }

    // Whether the engine runs this object's hooks (it is part of the scene, not a template being built).
    bool IsLive() const { return live; }

private:
    friend class Engine;

    Engine* engine;
    std::string name;
    bool activeSelf = true;
    bool live = false;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

} // namespace platform
