/*
 * Builds and reads the values that cross the bridge, turning a wrong type or argument count into a
 * BridgeError that says what was expected.
 */
#include "platform/bridge/BridgeValue.h"

namespace platform {

namespace {

template <class T>
const T& Read(const auto& value, std::string_view expected, std::string_view actual)
{
    // Nothing is converted: an int reader given true throws "expected an int, got bool".
    if (const T* held = std::get_if<T>(&value))
        return *held;
    throw BridgeError("expected " + std::string(expected) + ", got " + std::string(actual));
}

} // namespace

BridgeValue::BridgeValue(BridgeObjectHandle v)
{
    // An empty handle leaves the variant at monostate, so IsNull holds and empty object and proxy
    // handles compare equal.
    if (v)
        value = std::move(v);
}

BridgeValue::BridgeValue(BridgeProxyHandle v)
{
    if (v)
        value = std::move(v);
}

bool BridgeValue::AsBool() const { return Read<bool>(value, "a bool", TypeName()); }

int BridgeValue::AsInt() const { return Read<int>(value, "an int", TypeName()); }

const std::string& BridgeValue::AsString() const { return Read<std::string>(value, "a string", TypeName()); }

BridgeObjectHandle BridgeValue::AsObject() const
{
    return IsNull() ? nullptr : Read<BridgeObjectHandle>(value, "an object", TypeName());
}

BridgeProxyHandle BridgeValue::AsProxy() const
{
    return IsNull() ? nullptr : Read<BridgeProxyHandle>(value, "a proxy", TypeName());
}

std::string_view BridgeValue::TypeName() const
{
    // The order must match the variant's alternatives, as the index picks the name: a string has
    // index 3.
    constexpr std::string_view names[] = {"null", "bool", "int", "string", "object", "proxy"};
    return names[value.index()];
}

void ExpectArgCount(const BridgeArgs& args, size_t min, size_t max)
{
    if (args.size() >= min && args.size() <= max)
        return;
    // With min 2 and max 3, one argument gives "expected 2 to 3 arguments, got 1".
    std::string wanted = min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max);
    throw BridgeError("expected " + wanted + (min == 1 && max == 1 ? " argument" : " arguments") + ", got " +
                      std::to_string(args.size()));
}

} // namespace platform
