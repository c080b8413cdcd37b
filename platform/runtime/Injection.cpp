/*
 * Gives components their services by visiting their fields twice. The first visit, with
 * RequiredCheck, looks up the required types in the container and throws at the first one not
 * bound; the second, with Injector, resolves and assigns. Both overloads finish all the checking
 * before the first assignment, which is why a refused tree stays unfilled. For a tree, each pass
 * takes an object's components and then recurses into its children.
 */
#include "platform/runtime/Injection.h"

#include "platform/base/TypeName.h"
#include "platform/di/DiContainer.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"

namespace platform {

namespace {

// Checks the required fields of a component without filling anything.
class RequiredCheck : public Fields {
public:
    RequiredCheck(const Component& target, const DiContainer& from) : component(target), container(from) {}

protected:
    void OnInject(std::string_view name, std::type_index type, std::function<void(void*)>) override
    {
        if (RequiredCount() > 0 && !container.IsBound(type))
            throw UnmetInjection(component.Owner().Path() + ": " + DemangledName(typeid(component)) + "." +
                                 std::string(name) + ": expected a " + DemangledName(type.name()) +
                                 " bound in the container, found none");
    }

private:
    const Component& component;
    const DiContainer& container;
};

class Injector : public Fields {
public:
    explicit Injector(const DiContainer& from) : container(from) {}

protected:
    void OnInject(std::string_view, std::type_index type, std::function<void(void*)> assign) override
    {
        // A null instance skips the assignment, so the field keeps the value it had.
        if (void* instance = container.ResolveRaw(type))
            assign(instance);
    }

private:
    const DiContainer& container;
};

void Check(const DiContainer& container, GameObject& tree)
{
    for (size_t i = 0; i < tree.ComponentCount(); ++i) {
        // One check per component, because the error text names the component it was made for.
        RequiredCheck check(tree.ComponentAt(i), container);
        tree.ComponentAt(i).Visit(check);
    }
    for (size_t i = 0; i < tree.ChildCount(); ++i)
        Check(container, tree.Child(i));
}

void Fill(const DiContainer& container, GameObject& tree)
{
    Injector injector(container);
    for (size_t i = 0; i < tree.ComponentCount(); ++i)
        tree.ComponentAt(i).Visit(injector);
    for (size_t i = 0; i < tree.ChildCount(); ++i)
        Fill(container, tree.Child(i));
}

} // namespace

void InjectInto(const DiContainer& container, Component& component)
{
    // The component must have its owner by now, as a failed check reads Owner().Path().
    RequiredCheck check(component, container);
    component.Visit(check);
    Injector injector(container);
    component.Visit(injector);
}

void InjectInto(const DiContainer& container, GameObject& tree)
{
    Check(container, tree);
    Fill(container, tree);
}

} // namespace platform
