/*
 * Sends calls by name to the methods an object was given at creation, and static calls to its
 * class.
 */
#include "platform/bridge/BridgeObject.h"

#include <cassert>

namespace platform {

BridgeObject::BridgeObject(std::shared_ptr<const BridgeClass> t, BridgeMethods m)
    : type(std::move(t)), methods(std::move(m))
{
    assert(type && "a platform-side object needs its class");
}

BridgeValue BridgeObject::Call(std::string_view method, const BridgeArgs& args) const
{
    // Only the object's own methods are searched, so a static method is not found here and needs
    // CallStatic.
    auto found = methods.find(method);
    if (found == methods.end())
        throw BridgeError("class " + type->name + " has no method " + std::string(method));
    return RunBridgeMethod(found->second, args, type->name + "." + std::string(method));
}

BridgeValue BridgeObject::CallStatic(std::string_view method, const BridgeArgs& args) const
{
    return type->CallStatic(method, args);
}

} // namespace platform
