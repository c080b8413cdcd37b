/*
 * Passes a call from platform-side code on to the app object, once the method name is found in the
 * interface.
 */
#include "platform/bridge/BridgeProxy.h"

#include <cassert>

namespace platform {

BridgeProxy::BridgeProxy(std::string name, std::set<std::string, std::less<>> m,
                         std::shared_ptr<BridgeImplementation> impl)
    : interfaceName(std::move(name)), methods(std::move(m)), implementation(std::move(impl))
{
    assert(implementation && "a proxy needs the app object that implements it");
}

BridgeValue BridgeProxy::Invoke(std::string_view method, const BridgeArgs& args) const
{
    auto found = methods.find(method);
    if (found == methods.end())
        throw BridgeError("interface " + interfaceName + " has no method " + std::string(method));
    try {
        // The stored name is passed because the app object takes a std::string; the set is const,
        // so the reference holds throughout the call.
        return implementation->Invoke(*found, args);
    } catch (const BridgeError& error) {
        throw BridgeError(interfaceName + "." + *found + ": " + error.what());
    }
}

} // namespace platform
