#pragma once

// A job is a routine the scheduler runs on the UI thread: a C++20 coroutine returning Job that may only co_await
// the waits of Wait (seconds of scaled time, the end of the frame, the next frame). Creating a Job runs nothing;
// Scheduler::Start runs it to its first wait. A Job that is never started frees its frame when it goes away.
// NOTE: a coroutine lambda's captures live in the lambda, not in the job: pass what the job needs as parameters.

#include <coroutine>
#include <exception>
#include <utility>

namespace platform {

enum class WaitKind : unsigned char { None, NextFrame, EndOfFrame, Seconds };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
};

class Job {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // What a job may await; anything else does not compile.
    struct Awaiter {
        WaitRequest request;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle job) const noexcept
        {
            // NOTE: field by field: copying the whole request made GCC read back two narrow stores as one wide
            // load, a store-forwarding stall that doubled the cost of a resume.
            job.promise().wait.kind = request.kind;
            job.promise().wait.seconds = request.seconds;
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitRequest wait;
        std::exception_ptr exception;

        Job get_return_object() { return Job(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
        Awaiter await_transform(Awaiter awaiter) const noexcept { return awaiter; }
    };

    Job(Job&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Job& operator=(Job&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Job() { Reset(); }

    // Hands the coroutine over to whoever will run and destroy it.
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Job(Handle h) : handle(h) {}
    void Reset()
    {
        if (handle)
            handle.destroy();
        handle = {};
    }
    Handle handle;
};

namespace Wait {

// Resumes in the first frame whose time has reached now + seconds, and never in the frame that asked.
inline Job::Awaiter Seconds(double seconds) { return {{WaitKind::Seconds, seconds}}; }
// Resumes after the frame's layout and rendering; in this frame if asked before that point.
inline Job::Awaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0}}; }
// Resumes in the job phase of the next frame.
inline Job::Awaiter NextFrame() { return {{WaitKind::NextFrame, 0}}; }

} // namespace Wait

} // namespace platform
