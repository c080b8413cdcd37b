/*
 * Keeps the registered classes and interfaces and resolves the names that callers use. FindClass
 * hands out a shared handle under the lock, and CreateObject and CallStatic run the class's code
 * after the lock is released. ImplementInterface copies the method set, so a proxy does not refer
 * back to the registry. Entries are added but not replaced or removed.
 */
#include "platform/bridge/PlatformBridge.h"

namespace platform {

PlatformBridge::PlatformBridge(std::string packageName)
{
    // This class belongs to the activity alone and is not entered in the registry, so FindClass
    // does not find it by default.
    auto type = std::make_shared<BridgeClass>();
    type->name = ActivityClass;
    BridgeMethods methods{
        {"getPackageName",
         [packageName = std::move(packageName)](const BridgeArgs& args) -> BridgeValue {
             ExpectArgCount(args, 0, 0);
             return packageName;
         }},
    };
    activity = std::make_shared<BridgeObject>(std::move(type), std::move(methods));
}

void PlatformBridge::RegisterClass(BridgeClass type)
{
    std::lock_guard lock(mutex);
    // The map needs its own copy of the name, because type is moved into the shared class below.
    std::string name = type.name;
    auto [where, added] = classes.try_emplace(std::move(name), nullptr);
    if (!added)
        throw BridgeError("class " + where->first + " is registered already");
    where->second = std::make_shared<const BridgeClass>(std::move(type));
}

void PlatformBridge::RegisterInterface(std::string name, std::set<std::string, std::less<>> methods)
{
    std::lock_guard lock(mutex);
    // An existing entry is left as it was, so a duplicate throws with the first registration
    // intact. The message takes the name from the stored key, since name was offered to the map as
    // an rvalue.
    auto [where, added] = interfaces.try_emplace(std::move(name), std::move(methods));
    if (!added)
        throw BridgeError("interface " + where->first + " is registered already");
}

bool PlatformBridge::HasClass(std::string_view name) const
{
    std::lock_guard lock(mutex);
    return classes.find(name) != classes.end();
}

std::shared_ptr<const BridgeClass> PlatformBridge::FindClass(std::string_view name) const
{
    std::lock_guard lock(mutex);
    auto found = classes.find(name);
    if (found == classes.end())
        throw BridgeError("no class " + std::string(name) + " is known to the platform bridge");
    return found->second;
}

BridgeObjectHandle PlatformBridge::CreateObject(std::string_view className, const BridgeArgs& args) const
{
    auto type = FindClass(className);
    // Runs before type is moved into the object; if the class has no constructor this throws and
    // no object is made.
    BridgeMethods methods = type->Construct(args);
    return std::make_shared<BridgeObject>(std::move(type), std::move(methods));
}

BridgeValue PlatformBridge::CallStatic(std::string_view className, std::string_view method,
                                       const BridgeArgs& args) const
{
    return FindClass(className)->CallStatic(method, args);
}

BridgeProxyHandle PlatformBridge::ImplementInterface(std::string_view interfaceName,
                                                     std::shared_ptr<BridgeImplementation> implementation) const
{
    std::set<std::string, std::less<>> methods;
    {
        std::lock_guard lock(mutex);
        auto found = interfaces.find(interfaceName);
        if (found == interfaces.end())
            throw BridgeError("no interface " + std::string(interfaceName) + " is known to the platform bridge");
        methods = found->second;
    }
    // Checked after the lookup, so an unknown interface is the error reported even when the app
    // object is null too.
    if (!implementation)
        throw BridgeError("a proxy for " + std::string(interfaceName) + " needs an app object");
    return std::make_shared<BridgeProxy>(std::string(interfaceName), std::move(methods), std::move(implementation));
}

} // namespace platform
