#include "platform/runtime/Injection.h"

#include "platform/base/TypeName.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"

namespace platform {

namespace {

class Injector : public Fields {
public:
    Injector(const Component& target, const DiContainer& from) : component(target), container(from) {}

protected:
    void OnInject(std::string_view name, std::type_index type, std::function<void(void*)> assign) override
    {
        void* instance = container.ResolveRaw(type);
        if (!instance) {
            Log::Error("Nothing is bound for " + DemangledName(typeid(component)) + "." + std::string(name) +
                       " on " + component.Owner().Path() + ".");
            return;
        }
        assign(instance);
    }

private:
    const Component& component;
    const DiContainer& container;
};

} // namespace

void InjectInto(const DiContainer& container, Component& component)
{
    Injector injector(component, container);
    component.Visit(injector);
}

void InjectInto(const DiContainer& container, GameObject& tree)
{
    for (size_t i = 0; i < tree.ComponentCount(); ++i)
        InjectInto(container, tree.ComponentAt(i));
    for (size_t i = 0; i < tree.ChildCount(); ++i)
        InjectInto(container, tree.Child(i));
}

} // namespace platform
