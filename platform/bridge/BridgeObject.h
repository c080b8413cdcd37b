#pragma once

// A platform-side object reached through the bridge, like a handle of a Java object: it has a class, methods of its
// own, and may call its class's static methods (as a Java object handle may). Shared handles stand for references;
// dropping the last one releases the object. The object's methods are fixed when it is created, so any thread may
// call them; what a method does with its own state is that method's concern.

#include "platform/bridge/BridgeClass.h"
#include "platform/bridge/BridgeValue.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class BridgeObject final {
public:
    BridgeObject(std::shared_ptr<const BridgeClass> type, BridgeMethods methods);

    const std::string& ClassName() const { return type->name; }

    // Throws a BridgeError naming the method when the object has none of that name; see BridgeClass for errors
    // that the method raises.
    BridgeValue Call(std::string_view method, const BridgeArgs& args = {}) const;
    BridgeValue CallStatic(std::string_view method, const BridgeArgs& args = {}) const;

private:
    std::shared_ptr<const BridgeClass> type;
    BridgeMethods methods;
};

} // namespace platform
