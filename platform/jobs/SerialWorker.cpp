#include "platform/jobs/SerialWorker.h"

#include "platform/log/Log.h"

#include <cassert>
#include <exception>

namespace platform {

SerialWorker::SerialWorker(Start s) : start(s), thread([this] { Run(); }) {}

SerialWorker::~SerialWorker()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        queue.clear();
    }
    wake.notify_all();
    thread.join();
}

void SerialWorker::Post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex);
        queue.push_back(std::move(task));
    }
    wake.notify_one();
}

void SerialWorker::WaitForIdle()
{
    assert(std::this_thread::get_id() != thread.get_id() && "WaitForIdle from a task of the same worker never returns");
    std::unique_lock lock(mutex);
    ++waiters;
    // Headless runs wait here before every frame; an empty queue gives the worker nothing to start, so it is left
    // asleep rather than woken to find that out.
    if (!queue.empty())
        wake.notify_one();
    idle.wait(lock, [this] { return queue.empty() && !running; });
    --waiters;
}

size_t SerialWorker::WaitForIdleFor(std::chrono::milliseconds limit)
{
    assert(std::this_thread::get_id() != thread.get_id() &&
           "WaitForIdleFor from a task of the same worker never returns");
    std::unique_lock lock(mutex);
    ++waiters;
    wake.notify_one();
    idle.wait_for(lock, limit, [this] { return queue.empty() && !running; });
    --waiters;
    return queue.size() + (running ? 1 : 0);
}

void SerialWorker::Run()
{
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || (!queue.empty() && (start == Start::AtOnce || waiters > 0)); });
        if (stopping)
            return;
        std::function<void()> task = std::move(queue.front());
        queue.pop_front();
        running = true;
        lock.unlock();
        try {
            task();
        } catch (const std::exception& error) {
            Log::Exception(error.what());
        } catch (...) {
            Log::Exception("A task of a platform worker threw something that is not an exception.");
        }
        // The task's captures go before the waiter wakes, so nothing of it outlives what WaitForIdle promises.
        task = nullptr;
        lock.lock();
        running = false;
        if (queue.empty())
            idle.notify_all();
    }
}

} // namespace platform
