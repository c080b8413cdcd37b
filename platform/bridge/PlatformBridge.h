#pragma once

// The desktop stand-in for the phone's bridge to platform-side (Java) classes. Classes and callback interfaces are
// registered by their full names; the app finds them by name, creates objects, calls static methods and hands over
// proxies of its own objects, as it would through JNI. A name nobody registered throws a BridgeError that names it,
// as a missing class does on the phone. One bridge per engine, as a service.
// NOTE: the registry keeps its own lock: platform-side code may look classes up from its worker threads, as JNI
// allows from any attached thread. Methods run outside the lock, so a method may call the bridge again.

#include "platform/bridge/BridgeClass.h"
#include "platform/bridge/BridgeObject.h"
#include "platform/bridge/BridgeProxy.h"
#include "platform/bridge/BridgeValue.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class PlatformBridge {
public:
    static constexpr const char* ActivityClass = "android.app.Activity";

    // `packageName` is what the activity's "getPackageName" answers.
    explicit PlatformBridge(std::string packageName = "com.modshelf.app");
    PlatformBridge(const PlatformBridge&) = delete;
    PlatformBridge& operator=(const PlatformBridge&) = delete;

    // A name may be registered once; a second registration throws a BridgeError.
    void RegisterClass(BridgeClass type);
    void RegisterInterface(std::string name, std::set<std::string, std::less<>> methods);
    bool HasClass(std::string_view name) const;

    // The object standing for the app's activity: class android.app.Activity, method "getPackageName". The same
    // handle every time.
    BridgeObjectHandle CurrentActivity() const { return activity; }

    BridgeObjectHandle CreateObject(std::string_view className, const BridgeArgs& args = {}) const;
    BridgeValue CallStatic(std::string_view className, std::string_view method, const BridgeArgs& args = {}) const;
    // A proxy through which platform-side code calls `implementation` by the interface's method names.
    BridgeProxyHandle ImplementInterface(std::string_view interfaceName,
                                         std::shared_ptr<BridgeImplementation> implementation) const;

private:
    std::shared_ptr<const BridgeClass> FindClass(std::string_view name) const;

    mutable std::mutex mutex;
    std::map<std::string, std::shared_ptr<const BridgeClass>, std::less<>> classes;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> interfaces;
    BridgeObjectHandle activity;
};

} // namespace platform
