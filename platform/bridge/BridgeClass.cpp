/*
 * Finds static methods by name, runs them or the constructor, and names the refused call in a
 * BridgeError on its way out.
 */
#include "platform/bridge/BridgeClass.h"

namespace platform {

BridgeValue RunBridgeMethod(const BridgeMethod& method, const BridgeArgs& args, std::string_view qualifiedName)
{
    try {
        return method(args);
    } catch (const BridgeError& error) {
        // Only a BridgeError gets the prefix; other exceptions pass unchanged. An int reader given
        // null inside Shop.Buy ends as "Shop.Buy: expected an int, got null".
        throw BridgeError(std::string(qualifiedName) + ": " + error.what());
    }
}

BridgeValue BridgeClass::CallStatic(std::string_view method, const BridgeArgs& args) const
{
    auto found = staticMethods.find(method);
    if (found == staticMethods.end())
        throw BridgeError("class " + name + " has no static method " + std::string(method));
    return RunBridgeMethod(found->second, args, name + "." + std::string(method));
}

BridgeMethods BridgeClass::Construct(const BridgeArgs& args) const
{
    if (!constructor)
        throw BridgeError("class " + name + " has no public constructor");
    try {
        return constructor(args);
    } catch (const BridgeError& error) {
        throw BridgeError(name + " constructor: " + error.what());
    }
}

} // namespace platform
