#pragma once

// One thread of its own that runs posted tasks one at a time, in the order they were posted, as a platform-side
// plugin's background executor would. Post may be called from any thread, including a task on the worker.
// With Start::WhenWaitedFor, tasks wait until someone calls WaitForIdle and run while that caller waits, so a
// headless run never has the worker racing a frame; with Start::AtOnce they run as soon as the worker is free.
// NOTE: the queue keeps its own lock, as the SDK stand-ins' executors do; nothing else here is shared.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class SerialWorker {
public:
    enum class Start { AtOnce, WhenWaitedFor };

    explicit SerialWorker(Start start);
    // Work not yet started is dropped; a task that is running finishes first.
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(std::function<void()> task);
    // Blocks until the queue is empty and no task runs, including tasks posted while it waits (by tasks, or by
    // other threads). Everything the tasks did is visible to the caller afterwards. Never call it from a task.
    void WaitForIdle();
    // The same, but gives up after `limit`: returns how many tasks had not finished by then (queued or running),
    // 0 when the worker went idle in time.
    size_t WaitForIdleFor(std::chrono::milliseconds limit);

    std::thread::id ThreadId() const { return thread.get_id(); }

private:
    void Run();

    const Start start;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    int waiters = 0;
    bool running = false;
    bool stopping = false;
    // Last, so that it starts after the state it reads is built.
    std::thread thread;
};

} // namespace platform
