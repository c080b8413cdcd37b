#pragma once

// A platform-side class as the bridge knows it: its full name ("com.example.Plugin"), its static methods, and the
// constructor that gives a new object its methods. Methods are found by name, because the name is the interface.
// A registered class is immutable, so any thread may call it; each method says for itself what it shares.

#include "platform/bridge/BridgeValue.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

using BridgeMethod = std::function<BridgeValue(const BridgeArgs&)>;
using BridgeMethods = std::map<std::string, BridgeMethod, std::less<>>;

struct BridgeClass {
    std::string name;
    BridgeMethods staticMethods;
    // Takes the constructor's arguments and returns the new object's methods; empty when the class has no public
    // constructor.
    std::function<BridgeMethods(const BridgeArgs&)> constructor;

    // Throws a BridgeError for a method the class does not have. A BridgeError that escapes the method is passed
    // on with "Class.method: " in front, so the message says which call was refused.
    BridgeValue CallStatic(std::string_view method, const BridgeArgs& args) const;
    BridgeMethods Construct(const BridgeArgs& args) const;
};

// Runs `method`, prefixing a BridgeError it throws with the qualified name of the call.
BridgeValue RunBridgeMethod(const BridgeMethod& method, const BridgeArgs& args, std::string_view qualifiedName);

} // namespace platform
