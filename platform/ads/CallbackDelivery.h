#pragma once

// What an SDK stand-in owes the app, each delivery due at a virtual time: the SDK's own change, made on the UI
// thread, then the app's callback, run on the UI thread or on the stand-in's worker thread. DeliverDue, called
// before each frame, runs the deliveries due by then in order of due time (ties in the order they were posted),
// each callback having returned before the next delivery begins; deliveries posted meanwhile (a callback that loads
// again) wait for the next call. With CallbackThread::Free the callbacks are handed to a free-running thread
// instead, which runs them while the frame goes on; the next DeliverDue (or WaitForCallbacks) first waits for them.
// Everything here but the worker threads themselves is UI-thread state.

#include "platform/ads/AdsProfile.h"
#include "platform/ads/CallbackWorker.h"
#include "platform/ads/FreeCallbackThread.h"
#include "platform/base/ThreadChecker.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class CallbackDelivery {
public:
    // `apply` makes the SDK's change and says whether the callback still applies (false once its ad is gone); an
    // empty `apply` always applies. An empty `callback` only makes the change.
    void Post(double due, std::function<bool()> apply, std::function<void()> callback);
    void DeliverDue(double now, CallbackThread thread);
    // Returns once every callback handed to the free-running thread has run. The stand-in calls it before the
    // state its callbacks reach goes away.
    void WaitForCallbacks();

    size_t PendingCount() const { return pending.size(); }
    // The worker's thread, once a callback has run there (the free-running one's when that ran the last).
    std::optional<std::thread::id> WorkerId() const;

    // Due times within this of `now` count as due, so that sums of frame steps meet the latencies they add up to.
    static constexpr double Tolerance = 1e-9;

private:
    struct Delivery {
        double due;
        std::uint64_t sequence;
        std::function<bool()> apply;
        std::function<void()> callback;
    };
    // Heap order: the earliest due first, then the earliest posted.
    static bool Later(const Delivery& a, const Delivery& b)
    {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }

    ThreadChecker uiThread;
    std::vector<Delivery> pending;
    std::uint64_t nextSequence = 0;
    std::unique_ptr<CallbackWorker> worker;
    std::unique_ptr<FreeCallbackThread> freeThread;
    CallbackThread lastThread = CallbackThread::Worker;
};

} // namespace platform
