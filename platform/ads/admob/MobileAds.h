#pragma once

// The first network's SDK entry point. Initialize starts the SDK; its completion callback comes once per call, at
// the next frame, on the SDK's callback thread (a worker thread unless the device profile says "ui"), with the
// status of each adapter. Calls go to the stand-in the host installed (AdNetworks). UI thread.

#include <functional>
#include <map>
#include <string>

namespace platform::admob {

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    int latency = 0;
};

class InitializationStatus {
public:
    explicit InitializationStatus(std::map<std::string, AdapterStatus> adapters) : statuses(std::move(adapters)) {}
    // By adapter class name.
    const std::map<std::string, AdapterStatus>& GetAdapterStatusMap() const { return statuses; }

private:
    std::map<std::string, AdapterStatus> statuses;
};

class MobileAds {
public:
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

} // namespace platform::admob
