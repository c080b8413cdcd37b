/*
 * Creates components by type name, with a fresh instance from the stored factory on each call.
 */
#include "platform/scene/ComponentRegistry.h"

namespace platform {

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const
{
    auto found = factories.find(name);
    return found == factories.end() ? nullptr : found->second();
}

} // namespace platform
