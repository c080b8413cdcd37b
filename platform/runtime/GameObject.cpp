/*
 * Keeps a scene tree in step with the engine as objects and components join it or are switched on
 * and off. Both ways of joining follow one order: link the newcomer to its parent or owner, inject
 * it if this object is live, store it, and wake it only if the whole ancestor chain is active. On
 * an object that is not live the same calls only link and store.
 */
#include "platform/runtime/GameObject.h"

#include "platform/base/TypeName.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Injection.h"

namespace platform {

GameObject::GameObject(Engine& e, std::string n) : engine(&e), name(std::move(n)) {}

GameObject::~GameObject()
{
    // Children first, so that no child outlives the parent it points to.
    children.clear();
    // Implicit destruction runs in reverse declaration order and would take the components before
    // the children.
    components.clear();
}

bool GameObject::ActiveInHierarchy() const
{
    for (const GameObject* object = this; object; object = object->parent) {
        if (!object->activeSelf)
            return false;
    }
    return true;
}

void GameObject::SetActive(bool value)
{
    MODSHELF_ASSERT_UI_THREAD(engine->UiThread());
    if (activeSelf == value)
        return;
    bool parentActive = !parent || parent->ActiveInHierarchy();
    activeSelf = value;
    // Under an inactive ancestor only the flag changes: with A off, switching its child B on wakes
    // nothing.
    if (!live || !parentActive)
        return;
    if (value)
        engine->WakeTree(*this);
    else
        engine->SleepTree(*this);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child)
{
    GameObject& added = *child;
    added.parent = this;
    // A copy whose required services are unbound is refused before it joins the tree.
    if (live)
        InjectInto(engine->Container(), added);
    // If the injection above throws, the child is still held by the parameter and dies with it, so
    // this object's list is untouched.
    children.push_back(std::move(child));
    if (live) {
        engine->MarkLive(added);
        if (added.ActiveInHierarchy())
            engine->WakeTree(added);
    }
    return added;
}

GameObject* GameObject::Find(std::string_view path) const
{
    const GameObject* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        // "A/B" gives the head "A" and leaves "B"; without a slash the rest becomes empty, which
        // ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        // Of siblings sharing a name, the first is taken.
        for (auto& child : current->children) {
            if (child->name == head) {
                next = child.get();
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

Component& GameObject::Attach(std::unique_ptr<Component> component, std::string typeName)
{
    Component& added = *component;
    // Set before the injection, whose error text asks for the owner's path.
    added.owner = this;
    added.typeName = typeName.empty() ? DemangledName(typeid(added)) : std::move(typeName);
    if (live)
        InjectInto(engine->Container(), added);
    components.push_back(std::move(component));
    if (live) {
        if (ActiveInHierarchy())
            engine->WakeComponent(added);
    }
    return added;
}

} // namespace platform
