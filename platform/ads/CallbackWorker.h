#pragma once

// A thread of its own on which an SDK stand-in delivers callbacks, as a real SDK may. Run hands it one piece of
// work and returns once that work has run there, so the caller's thread and the worker take turns and a headless
// run stays deterministic while the callbacks still run on a real second thread. The work is the caller's: it is
// not copied, and it is destroyed where the caller destroys it. One caller thread at a time.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class CallbackWorker {
public:
    CallbackWorker();
    ~CallbackWorker();
    CallbackWorker(const CallbackWorker&) = delete;
    CallbackWorker& operator=(const CallbackWorker&) = delete;

    // Runs `work` on the worker; an exception it throws is logged there.
    void Run(const std::function<void()>& work);
    std::thread::id Id() const { return thread.get_id(); }

private:
    void Loop();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    const std::function<void()>* pending = nullptr;
    bool stopping = false;
    std::thread thread;
};

} // namespace platform
