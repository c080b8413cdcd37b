#pragma once

// A thread of its own on which an SDK stand-in delivers callbacks without the caller waiting, each after a random
// delay of up to MaxDelay, as a real SDK's background thread does: the callbacks race the UI thread's frame. They
// run one at a time in the order they were posted. The UI thread bounds the race with WaitForIdle (the stand-in
// calls it before each frame's deliveries), so a callback handed over in one frame has run by the next, and a
// script still sees it there. Work that has run is destroyed on the caller's thread, at its next WaitForIdle, like
// every delivery's captures. Post and WaitForIdle are for one caller thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace platform {

class FreeCallbackThread {
public:
    static constexpr double MaxDelay = 0.004; // seconds

    FreeCallbackThread();
    // Work not yet started is dropped; the callback that runs finishes first.
    ~FreeCallbackThread();
    FreeCallbackThread(const FreeCallbackThread&) = delete;
    FreeCallbackThread& operator=(const FreeCallbackThread&) = delete;

    // Returns at once; `work` runs on the thread later. An exception it throws is logged there.
    void Post(std::function<void()> work);
    // Blocks until everything posted has run, then destroys it here.
    void WaitForIdle();
    std::thread::id Id() const { return thread.get_id(); }

private:
    void Loop();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    std::vector<std::function<void()>> ran;
    bool running = false;
    bool stopping = false;
    std::mt19937 random{std::random_device{}()};
    // Last, so that it starts after the state it reads is built.
    std::thread thread;
};

} // namespace platform
