#include "app/ads/CallbackSlot.h"

#include <utility>

namespace CoreV2::Ads {

void CallbackSlot::Invoke() const
{
    // A copy, so that a callback that replaces or clears the slot does not destroy itself while it runs.
    if (auto callback = held)
        callback();
}

void CallbackSlot::Complete()
{
    auto callback = std::exchange(held, nullptr);
    if (callback)
        callback();
}

} // namespace CoreV2::Ads
