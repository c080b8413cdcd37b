#include "platform/jobs/Scheduler.h"

#include "platform/base/Guarded.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace platform {

namespace {
// Absorbs the rounding of a clock that adds 1/60 s sixty times.
constexpr double DueTolerance = 1e-9;
} // namespace

void JobHandle::Stop()
{
    if (auto s = scheduler.lock())
        (*s)->Stop(index, generation);
}

bool JobHandle::IsRunning() const
{
    auto s = scheduler.lock();
    return s && (*s)->IsRunning(index, generation);
}

Scheduler::Scheduler() : self(std::make_shared<Scheduler*>(this)) {}

Scheduler::~Scheduler()
{
    self.reset();
    for (auto& slot : slots) {
        if (slot.job)
            std::exchange(slot.job, {}).destroy();
    }
}

JobHandle Scheduler::Start(Job job, const Object* owner)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    Job::Handle handle = job.Release();
    if (!handle)
        return {};
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.job = handle;
    slot.hasOwner = owner != nullptr;
    slot.owner = owner ? owner->AliveToken() : std::weak_ptr<const void>{};
    slot.running = false;
    slot.stopRequested = false;
    JobHandle result(self, index, slot.generation);
    Resume(index);
    return result;
}

void Scheduler::BeginFrame()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    ++currentFrame;
    // What began waiting for the next frame before now is due in this one; what starts waiting from here on goes
    // to the emptied list and waits for the frame after.
    if (dueThisFrame.empty())
        dueThisFrame.swap(nextFrame);
    else
        dueThisFrame.insert(dueThisFrame.end(), nextFrame.begin(), nextFrame.end()), nextFrame.clear();
}

void Scheduler::RunFrameJobs(double now)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // The list is swapped for last frame's emptied one, so that parking jobs again reuses its capacity instead of
    // growing a fresh vector every frame.
    std::vector<Waiting> due = std::exchange(spareNextFrame, {});
    due.swap(dueThisFrame);
    for (const Waiting& w : due) {
        if (IsCurrent(w))
            Resume(w.index);
    }
    due.clear();
    spareNextFrame = std::move(due);

    // Timers that began waiting in this frame are set aside and put back, so they never resume in it.
    std::vector<Timer> tooNew;
    while (!timers.empty() && timers.top().due <= now + DueTolerance) {
        Timer timer = timers.top();
        timers.pop();
        if (!IsCurrent(timer.waiting))
            continue;
        if (timer.frame < currentFrame)
            Resume(timer.waiting.index);
        else
            tooNew.push_back(timer);
    }
    for (const Timer& timer : tooNew)
        timers.push(timer);
}

double Scheduler::SecondsToNextDue(double now) const
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!nextFrame.empty() || !dueThisFrame.empty() || !endOfFrame.empty())
        return 0;
    if (timers.empty())
        return std::numeric_limits<double>::infinity();
    return std::max(0.0, timers.top().due - now);
}

void Scheduler::RunEndOfFrameJobs()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Jobs that ask for the end of the frame from here on get the next frame's.
    std::vector<Waiting> due = std::exchange(spareEndOfFrame, {});
    due.swap(endOfFrame);
    for (const Waiting& w : due) {
        if (IsCurrent(w))
            Resume(w.index);
    }
    due.clear();
    spareEndOfFrame = std::move(due);
}

// NOTE: Resume and Park are forced inline into the frame loops: a resume is a few loads around one call, and the
// two calls around it were a large share of its cost (bench/platform/jobs/Scheduler_bench.cpp).
[[gnu::always_inline]] inline void Scheduler::Resume(std::uint32_t index)
{
    {
        Slot& slot = slots[index];
        if ((slot.stopRequested || slot.hasOwner) && (slot.stopRequested || slot.owner.expired())) [[unlikely]] {
            Finish(index);
            return;
        }
        slot.running = true;
    }
    // Every way a job suspends sets its wait, so the old one needs no clearing.
    Job::Handle job = slots[index].job;
    job.resume();

    // The job may have started others meanwhile, so the slot is looked up again.
    Slot& slot = slots[index];
    slot.running = false;
    if (job.done()) [[unlikely]] {
        if (job.promise().exception)
            LogException(job.promise().exception);
        Finish(index);
        return;
    }
    if (slot.stopRequested) [[unlikely]] {
        Finish(index);
        return;
    }
    Park(index, job.promise().wait);
}

[[gnu::always_inline]] inline void Scheduler::Park(std::uint32_t index, const WaitRequest& wait)
{
    Waiting w{index, slots[index].generation};
    switch (wait.kind) {
    case WaitKind::Seconds:
        timers.push({Time::TimeSinceStart() + wait.seconds, timerSequence++, w, currentFrame});
        break;
    case WaitKind::EndOfFrame: endOfFrame.push_back(w); break;
    case WaitKind::NextFrame:
    case WaitKind::None: nextFrame.push_back(w); break;
    }
}

void Scheduler::Finish(std::uint32_t index)
{
    Job::Handle job = std::exchange(slots[index].job, {});
    ++slots[index].generation;
    slots[index].owner.reset();
    // Destroying the frame runs the job's destructors, which may start or stop other jobs; the slot is only
    // handed out again afterwards.
    job.destroy();
    freeSlots.push_back(index);
}

void Scheduler::Stop(std::uint32_t index, std::uint32_t generation)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    if (!IsRunning(index, generation))
        return;
    if (slots[index].running)
        slots[index].stopRequested = true;
    else
        Finish(index);
}

bool Scheduler::IsRunning(std::uint32_t index, std::uint32_t generation) const
{
    if (index >= slots.size())
        return false;
    const Slot& slot = slots[index];
    if (slot.generation != generation || !slot.job || slot.stopRequested)
        return false;
    return !(slot.hasOwner && slot.owner.expired());
}

} // namespace platform
