#include "platform/di/DiContainer.h"

#include "platform/base/TypeName.h"

#include <stdexcept>
#include <string>

namespace platform {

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

} // namespace platform
