#pragma once

// A field that holds at most one callback without arguments. Storing replaces the held callback, so a replaced
// callback never runs. Complete takes the callback out before it runs it: the slot is empty during the call, and a
// callback stored by the one running (a new request made from a completion) stays for the next completion.
// The slot owns its copy of the callback; what the callback refers to belongs to whoever handed it in. Not
// thread-safe: one thread uses a slot (the ads manager's are UI-thread only).

#include <functional>

namespace CoreV2::Ads {

class CallbackSlot {
public:
    // An empty callback empties the slot.
    void Store(std::function<void()> callback) { held = std::move(callback); }
    void Clear() { held = nullptr; }
    bool IsEmpty() const { return !held; }

    // Runs the held callback, if any, and keeps it.
    void Invoke() const;
    // Runs the held callback, if any, and leaves the slot empty (unless the callback stored a new one).
    void Complete();

private:
    std::function<void()> held;
};

} // namespace CoreV2::Ads
