#pragma once

// Hands work to the UI thread for the next frame: the first network's answer to "my callback came on another
// thread". ExecuteInUpdate may be called from any thread, the SDK's callback threads included; the action runs on
// the UI thread in the after-dispatch stage of the next frame (of this frame, when posted before that stage), after
// the actions posted before it. With no SDK stand-in installed the action is dropped.

#include <functional>

namespace platform::admob {

class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

} // namespace platform::admob
