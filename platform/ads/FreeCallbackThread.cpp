/*
 * Queues callbacks for one background thread, which sleeps a random moment before each and parks
 * the finished ones in a second list. WaitForIdle empties that list on the calling thread.
 */
#include "platform/ads/FreeCallbackThread.h"

#include "platform/base/Guarded.h"

#include <chrono>

namespace platform {

FreeCallbackThread::FreeCallbackThread() : thread([this] { Loop(); }) {}

FreeCallbackThread::~FreeCallbackThread()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    thread.join();
}

void FreeCallbackThread::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(work));
    }
    wake.notify_one();
}

void FreeCallbackThread::WaitForIdle()
{
    // Declared outside the locked block, so the finished work is destroyed after the mutex is
    // released.
    std::vector<std::function<void()>> done;
    {
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return queue.empty() && !running; });
        done.swap(ran);
    }
}

void FreeCallbackThread::Loop()
{
    std::uniform_real_distribution<double> delay(0, MaxDelay);
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Tested before the queue is read, which is what drops work not yet started.
        if (stopping)
            return;
        std::function<void()> work = std::move(queue.front());
        queue.pop_front();
        running = true;
        auto wait = std::chrono::duration<double>(delay(random));
        lock.unlock();
        std::this_thread::sleep_for(wait);
        RunGuarded(work);
        lock.lock();
        // Moved out rather than left to die here, so the captures are not destroyed on this
        // thread.
        ran.push_back(std::move(work));
        running = false;
        if (queue.empty())
            idle.notify_all();
    }
}

} // namespace platform
