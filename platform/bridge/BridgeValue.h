#pragma once

// What crosses the bridge to platform-side classes: an argument or a result is null, a bool, an int, a string, a
// handle of a platform-side object or a handle of a callback proxy, as a Java call would see it. Values are plain
// data and may be copied between threads; the objects behind the handles say for themselves which thread they allow.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class BridgeObject;
class BridgeProxy;
using BridgeObjectHandle = std::shared_ptr<BridgeObject>;
using BridgeProxyHandle = std::shared_ptr<BridgeProxy>;

// Whatever goes wrong across the bridge: a class, method or interface that does not exist, or arguments the method
// does not take. It stands for the exception a missing class or method raises on the phone.
class BridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BridgeValue {
public:
    BridgeValue() = default;
    BridgeValue(std::nullptr_t) {}
    BridgeValue(bool v) : value(v) {}
    BridgeValue(int v) : value(v) {}
    BridgeValue(std::string v) : value(std::move(v)) {}
    BridgeValue(const char* v) : value(std::string(v)) {}
    // An empty handle is null, as a Java reference is.
    BridgeValue(BridgeObjectHandle v);
    BridgeValue(BridgeProxyHandle v);

    bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
    // Each reader throws a BridgeError when the value holds another type. Object and proxy readers also take null
    // (an empty handle), as a Java reference parameter does; the others do not.
    bool AsBool() const;
    int AsInt() const;
    const std::string& AsString() const;
    BridgeObjectHandle AsObject() const;
    BridgeProxyHandle AsProxy() const;

    // "null", "bool", "int", "string", "object" or "proxy".
    std::string_view TypeName() const;

    // Handles compare by identity.
    bool operator==(const BridgeValue&) const = default;

private:
    std::variant<std::monostate, bool, int, std::string, BridgeObjectHandle, BridgeProxyHandle> value;
};

using BridgeArgs = std::vector<BridgeValue>;

// Throws a BridgeError unless `args` holds between `min` and `max` values.
void ExpectArgCount(const BridgeArgs& args, size_t min, size_t max);

} // namespace platform
