/*
 * Passes one piece of work at a time to its own thread through a pointer guarded by the mutex: Run
 * sets it to offer work, and Loop clears it to report completion.
 */
#include "platform/ads/CallbackWorker.h"

#include "platform/base/Guarded.h"

namespace platform {

CallbackWorker::CallbackWorker() : thread([this] { Loop(); }) {}

CallbackWorker::~CallbackWorker()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void CallbackWorker::Run(const std::function<void()>& work)
{
    std::unique_lock lock(mutex);
    pending = &work;
    wake.notify_one();
    // Blocking here keeps the caller's function alive for as long as the worker uses the pointer.
    done.wait(lock, [this] { return pending == nullptr; });
}

void CallbackWorker::Loop()
{
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return pending != nullptr || stopping; });
        if (!pending)
            return;
        const std::function<void()>* work = pending;
        lock.unlock();
        RunGuarded(*work);
        lock.lock();
        pending = nullptr;
        done.notify_one();
    }
}

} // namespace platform
