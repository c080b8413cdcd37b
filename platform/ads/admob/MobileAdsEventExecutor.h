#pragma once

// Hands work to the UI thread for the next frame: the first network's answer to "my callback came on another
// thread". ExecuteInUpdate may be called from any thread, the SDK's callback threads included; the action runs on
// the UI thread in the after-dispatch stage of the next frame (of this frame, when posted before that stage), after
// the actions posted before it. With no SDK stand-in installed the action is dropped.

#include "platform/base/Object.h"

#include <functional>
#include <utility>

namespace platform::admob {

class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);

    // The same for work on an object that may be gone by then: `action(target)` runs only if it still lives. The
    // handle is taken where the object lives (the UI thread), like every weak handle.
    template <class T, class Action>
    static void ExecuteInUpdateWhileAlive(Weak<T> target, Action action)
    {
        ExecuteInUpdate([target = std::move(target), action = std::move(action)] {
            if (T* alive = target.Get())
                action(*alive);
        });
    }
};

} // namespace platform::admob
