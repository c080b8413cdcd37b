#pragma once

// The app's side of the add-on plugin's callback interface: the plugin calls onSuccess or onError on a thread of
// its own, and the matching action runs right there. The actions are set before the proxy is handed to the plugin
// and never changed afterwards, so the plugin's thread only reads them.

#include "platform/bridge/BridgeProxy.h"

#include <functional>
#include <string>

class McPluginCallback : public platform::BridgeImplementation {
public:
    McPluginCallback();

    std::function<void()> OnOperationSuccess;
    std::function<void(const std::string&)> OnOperationError;

    platform::BridgeValue Invoke(const std::string& method, const platform::BridgeArgs& args) override;
};
