/*
 * Keeps the owed deliveries in a heap and runs the due ones in two steps: the change on the
 * calling thread, then the callback on the thread the caller selects. Each helper thread is
 * created at its first callback, so delivery on the UI thread alone starts neither.
 */
#include "platform/ads/CallbackDelivery.h"

#include "platform/base/Guarded.h"

#include <algorithm>

namespace platform {

void CallbackDelivery::Post(double due, std::function<bool()> apply, std::function<void()> callback)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    pending.push_back({due, nextSequence++, std::move(apply), std::move(callback)});
    // The standard heap keeps its greatest element in front, so ordering by Later puts the
    // earliest delivery there.
    std::push_heap(pending.begin(), pending.end(), Later);
}

void CallbackDelivery::DeliverDue(double now, CallbackThread thread)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    WaitForCallbacks();
    // Taken out first, so that what the deliveries post waits for the next call.
    std::vector<Delivery> due;
    // Ten frame steps of 0.1 add up to 0.9999999999999999, and the tolerance still lets a delivery
    // due at 1.0 run in that frame.
    while (!pending.empty() && pending.front().due <= now + Tolerance) {
        std::pop_heap(pending.begin(), pending.end(), Later);
        due.push_back(std::move(pending.back()));
        pending.pop_back();
    }
    for (Delivery& delivery : due) {
        // A refused delivery has already left the heap, so its callback is dropped for good.
        if (delivery.apply && !delivery.apply())
            continue;
        if (!delivery.callback)
            continue;
        if (thread == CallbackThread::Ui) {
            RunGuarded(delivery.callback);
            continue;
        }
        // Callbacks run on the UI thread skip this, so WorkerId keeps naming the last helper
        // thread used.
        lastThread = thread;
        if (thread == CallbackThread::Free) {
            if (!freeThread)
                freeThread = std::make_unique<FreeCallbackThread>();
            freeThread->Post(std::move(delivery.callback));
            continue;
        }
        if (!worker)
            worker = std::make_unique<CallbackWorker>();
        // The callback, and whatever it captured, is destroyed here on the UI thread, not on the worker.
        worker->Run(delivery.callback);
    }
}

void CallbackDelivery::WaitForCallbacks()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (freeThread)
        freeThread->WaitForIdle();
}

std::optional<std::thread::id> CallbackDelivery::WorkerId() const
{
    if (lastThread == CallbackThread::Free && freeThread)
        return freeThread->Id();
    if (!worker)
        return std::nullopt;
    return worker->Id();
}

} // namespace platform
