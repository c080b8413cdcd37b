#pragma once

// A callback proxy: platform-side code holds it as an object implementing a named interface and calls back into
// the app through it, by method name, like Unity's AndroidJavaProxy. The app object behind it implements Invoke.
// Any thread may call Invoke; it runs the app object's Invoke right there, on the calling thread, so an app object
// that touches UI state must hand the work to the UI thread itself. The proxy keeps its app object alive.

#include "platform/bridge/BridgeValue.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace platform {

// The app side of a proxy. Invoke gets only the methods of the interface it was made for.
class BridgeImplementation {
public:
    virtual ~BridgeImplementation() = default;
    virtual BridgeValue Invoke(const std::string& method, const BridgeArgs& args) = 0;
};

class BridgeProxy final {
public:
    BridgeProxy(std::string interfaceName, std::set<std::string, std::less<>> methods,
                std::shared_ptr<BridgeImplementation> implementation);

    const std::string& InterfaceName() const { return interfaceName; }
    bool Implements(std::string_view name) const { return interfaceName == name; }

    // Throws a BridgeError for a method the interface lacks; a BridgeError that escapes the app object's Invoke
    // is passed on with "Interface.method: " in front. Other exceptions pass unchanged.
    BridgeValue Invoke(std::string_view method, const BridgeArgs& args = {}) const;

private:
    const std::string interfaceName;
    const std::set<std::string, std::less<>> methods;
    const std::shared_ptr<BridgeImplementation> implementation;
};

} // namespace platform
