#pragma once

// Runs jobs on the UI thread. Start runs a job to its first wait; the frame loop then resumes jobs at fixed points:
// RunFrameJobs resumes those waiting for the next frame, then those whose seconds are due (in order of due time,
// ties in the order they began to wait); RunEndOfFrameJobs resumes those waiting for the end of the frame. Jobs
// that wait for seconds sit in a timer queue, so a frame touches only jobs that are due.
// A job with an owner ends, without resuming, once the owner is destroyed. An exception that escapes a job is
// logged and ends that job alone.

#include "platform/base/Object.h"
#include "platform/base/ThreadChecker.h"
#include "platform/jobs/Job.h"

#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

namespace platform {

class Scheduler;

// Refers to a started job. Reads as not running once the job ended, was stopped, or its scheduler is gone.
class JobHandle {
public:
    JobHandle() = default;

    // Ends the job where it waits. Called from inside the job, it ends at the job's next wait.
    void Stop();
    bool IsRunning() const;

private:
    friend class Scheduler;
    JobHandle(std::weak_ptr<Scheduler*> s, std::uint32_t i, std::uint32_t g)
        : scheduler(std::move(s)), index(i), generation(g)
    {}
    std::weak_ptr<Scheduler*> scheduler;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    JobHandle Start(Job job, const Object* owner = nullptr);

    // Marks the start of a frame: what starts waiting from here on resumes in a later frame.
    void BeginFrame();
    // `now` is the scaled time of this frame.
    void RunFrameJobs(double now);
    void RunEndOfFrameJobs();
    // Frames begun so far: what is asked for now, within a frame or after it, can be answered once this grows.
    std::uint64_t BegunFrames() const { return currentFrame; }

    size_t RunningCount() const { return slots.size() - freeSlots.size(); }
    // Scaled seconds from `now` until a waiting job is due: none while a job waits for a frame, infinity while no
    // job waits at all. A stopped job's timer may still count, which only wakes the caller early.
    double SecondsToNextDue(double now) const;

private:
    friend class JobHandle;

    struct Slot {
        Job::Handle job;
        std::weak_ptr<const void> owner;
        std::uint32_t generation = 0;
        bool hasOwner = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Waiting {
        std::uint32_t index;
        std::uint32_t generation;
    };
    struct Timer {
        double due;
        std::uint64_t sequence;
        Waiting waiting;
        std::uint64_t frame;
        bool operator>(const Timer& other) const
        {
            return due != other.due ? due > other.due : sequence > other.sequence;
        }
    };

    // A slot's generation changes whenever its job ends, so a matching one means the job still waits there.
    bool IsCurrent(const Waiting& w) const { return slots[w.index].generation == w.generation; }
    void Resume(std::uint32_t index);
    void Park(std::uint32_t index, const WaitRequest& wait);
    void Finish(std::uint32_t index);
    void Stop(std::uint32_t index, std::uint32_t generation);
    bool IsRunning(std::uint32_t index, std::uint32_t generation) const;

    ThreadChecker uiThread;
    std::shared_ptr<Scheduler*> self;
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Waiting> nextFrame;
    std::vector<Waiting> dueThisFrame;
    std::vector<Waiting> endOfFrame;
    // Emptied lists kept from the last frame, whose capacity the next one reuses.
    std::vector<Waiting> spareNextFrame;
    std::vector<Waiting> spareEndOfFrame;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers;
    std::uint64_t timerSequence = 0;
    // Counts begun frames; a wait records it, and resumes only once a later frame has begun.
    std::uint64_t currentFrame = 0;
};

} // namespace platform
