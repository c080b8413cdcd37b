#pragma once

// An app object behind a callback proxy that writes down every call it gets: "onSuccess" or "onError(text)", and
// the thread each came on. It takes no lock on purpose: tests read it after WaitForIdle, which must be enough.

#include "platform/bridge/BridgeProxy.h"

#include <string>
#include <thread>
#include <vector>

namespace platform::testing {

class CallbackRecorder : public BridgeImplementation {
public:
    BridgeValue Invoke(const std::string& method, const BridgeArgs& args) override
    {
        std::string call = method;
        for (size_t i = 0; i < args.size(); ++i)
            call += (i ? ", " : "(") + args[i].AsString() + (i + 1 == args.size() ? ")" : "");
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
        return {};
    }

    std::vector<std::string> calls;
    std::vector<std::thread::id> threads;
};

} // namespace platform::testing
