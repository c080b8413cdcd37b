#pragma once

// The run's worker for long work that must not hold up the UI thread: checking, hashing and copying add-on files.
// Work runs one task at a time, in the order it was posted, and hands its results to the UI thread through the
// main-thread dispatcher; a task never touches UI state itself. Headless runs take the work in before each frame
// (SerialWorker::Start::WhenWaitedFor), so a script sees the same frames on every run; a window's worker runs at once.
// Post from any thread; WaitForIdle and Finish from the UI thread.

#include "platform/jobs/SerialWorker.h"

#include <chrono>
#include <cstddef>
#include <functional>

namespace platform {

class BackgroundWorker {
public:
    explicit BackgroundWorker(SerialWorker::Start start) : worker(start) {}

    void Post(std::function<void()> task) { worker.Post(std::move(task)); }
    void WaitForIdle() { worker.WaitForIdle(); }
    // At exit: lets the work posted so far finish, for at most `limit`, and logs an error naming how many tasks
    // could not. Returns that number.
    size_t Finish(std::chrono::milliseconds limit);

private:
    SerialWorker worker;
};

} // namespace platform
