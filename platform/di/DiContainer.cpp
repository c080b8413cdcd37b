#include "platform/di/DiContainer.h"

#include "platform/log/Log.h"
#include "platform/scene/Fields.h"

namespace platform {

namespace {

class Injector : public Fields {
public:
    Injector(const Component& target, std::function<void*(std::type_index)> resolve)
        : component(target), resolveRaw(std::move(resolve))
    {
    }

protected:
    void OnInject(std::string_view name, std::type_index type, std::function<void(void*)> assign) override
    {
        void* instance = resolveRaw(type);
        if (!instance) {
            Log::Error("Nothing is bound for " + DemangledName(typeid(component)) + "." + std::string(name) +
                       " on " + component.Owner().Path() + ".");
            return;
        }
        assign(instance);
    }

private:
    const Component& component;
    std::function<void*(std::type_index)> resolveRaw;
};

void InjectTree(const DiContainer& container, GameObject& object)
{
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        container.InjectInto(object.ComponentAt(i));
    for (size_t i = 0; i < object.ChildCount(); ++i)
        InjectTree(container, object.Child(i));
}

} // namespace

void DiContainer::BindRaw(std::type_index type, void* instance)
{
    if (!instances.emplace(type, instance).second)
        throw std::logic_error("A second instance was bound for " + DemangledName(type.name()) +
                               "; each service has one.");
}

void* DiContainer::ResolveRaw(std::type_index type) const
{
    auto found = instances.find(type);
    return found == instances.end() ? nullptr : found->second;
}

void DiContainer::InjectInto(Component& component) const
{
    Injector injector(component, [this](std::type_index type) { return ResolveRaw(type); });
    component.Visit(injector);
}

void DiContainer::InjectInto(GameObject& tree) const
{
    InjectTree(*this, tree);
}

} // namespace platform
