#include "platform/jobs/Scheduler.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "support/LogCapture.h"
#include "tests/platform/support/UpdateHook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::UpdateHook;

constexpr double Frame = 1.0 / 60;

// "tag@N": what happened, and in which frame (frames count from 0).
std::string At(const std::string& tag) { return tag + "@" + std::to_string(Time::FrameCount()); }

// Sets a flag when the job's frame is destroyed.
struct SetsOnDestruction {
    bool* flag;
    ~SetsOnDestruction() { *flag = true; }
};

struct WaitCase {
    const char* name;
    Job::Awaiter wait;
};

const WaitCase AllWaits[] = {
    {"NextFrame", Wait::NextFrame()},
    {"EndOfFrame", Wait::EndOfFrame()},
    {"Seconds", Wait::Seconds(0.05)},
};

Job NoteAfter(Job::Awaiter wait, std::vector<std::string>* log, std::string tag)
{
    co_await wait;
    log->push_back(At(tag));
}

Job NoteEachNextFrame(std::vector<std::string>* log, std::string tag, int times)
{
    for (int i = 0; i < times; ++i) {
        co_await Wait::NextFrame();
        log->push_back(At(tag));
    }
}

Job WaitGuarded(Job::Awaiter wait, bool* frameGone, int* resumes)
{
    SetsOnDestruction guard{frameGone};
    for (;;) {
        co_await wait;
        ++*resumes;
    }
}

TEST(Scheduler, StartRunsJobToItsFirstWaitBeforeReturning)
{
    Engine engine;
    std::vector<std::string> log;
    auto job = [](std::vector<std::string>* out) -> Job {
        out->push_back("before wait");
        co_await Wait::NextFrame();
        out->push_back("after wait");
    };

    JobHandle handle = engine.Jobs().Start(job(&log));

    EXPECT_THAT(log, ElementsAre("before wait"));
    EXPECT_TRUE(handle.IsRunning());
    EXPECT_EQ(engine.Jobs().RunningCount(), 1u);
    engine.RunFrame(Frame);
    EXPECT_THAT(log, ElementsAre("before wait", "after wait"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
}

TEST(Scheduler, JobWithoutWaitEndsInsideStart)
{
    Engine engine;
    int runs = 0;
    auto job = [](int* count) -> Job {
        ++*count;
        co_return;
    };

    JobHandle handle = engine.Jobs().Start(job(&runs));

    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
}

TEST(Scheduler, NextFrameResumesInNextFramesJobPhaseAfterItsUpdate)
{
    struct Case {
        const char* name;
        bool startInFirstUpdate;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"started between frames", false, {"update@0", "job@0", "update@1", "update@2"}},
        {"started in an Update", true, {"update@0", "update@1", "job@1", "update@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<std::string> log;
        engine.CreateObject("Ticker").AddComponent<UpdateHook>([&] {
            log.push_back(At("update"));
            if (c.startInFirstUpdate && Time::FrameCount() == 0)
                engine.Jobs().Start(NoteAfter(Wait::NextFrame(), &log, "job"));
        });
        if (!c.startInFirstUpdate)
            engine.Jobs().Start(NoteAfter(Wait::NextFrame(), &log, "job"));

        for (int i = 0; i < 3; ++i)
            engine.RunFrame(Frame);

        EXPECT_EQ(log, c.expected);
    }
}

TEST(Scheduler, EachNextFrameWaitTakesExactlyOneFrame)
{
    Engine engine;
    std::vector<std::string> log;
    engine.Jobs().Start(NoteEachNextFrame(&log, "tick", 3));

    for (int i = 0; i < 4; ++i)
        engine.RunFrame(Frame);

    EXPECT_THAT(log, ElementsAre("tick@0", "tick@1", "tick@2"));
}

Job AskSeconds(double seconds, bool askInJobPhase, std::uint64_t* asked, std::optional<std::uint64_t>* resumed)
{
    if (askInJobPhase)
        co_await Wait::NextFrame();
    *asked = Time::FrameCount();
    co_await Wait::Seconds(seconds);
    *resumed = Time::FrameCount();
}

TEST(Scheduler, SecondsResumeInFirstFrameWhoseScaledTimeReachedTheDueTime)
{
    // Frames last 1/60 s unscaled. framesLater counts from the frame that asked; 0 means not within 300 frames.
    struct Case {
        double seconds;
        float timeScale;
        bool askInJobPhase;
        int framesLater;
    };
    const Case cases[] = {
        {0, 1, false, 1},   {0, 1, true, 1},   {0.01, 1, false, 1}, {0.02, 1, false, 2},    {0.5, 1, false, 30},
        {0.5, 1, true, 30}, {1, 1, false, 60}, {0.5, 2, false, 15}, {0.5, 0.5f, false, 60}, {0.1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Seconds(" << c.seconds << ") at time scale " << c.timeScale
                                          << (c.askInJobPhase ? ", asked in the job phase" : ", asked in Update"));
        Engine engine;
        Time::SetTimeScale(c.timeScale);
        std::uint64_t asked = 0;
        std::optional<std::uint64_t> resumed;
        // Starts in the second frame, so the wait begins at a time other than zero.
        engine.CreateObject("Starter").AddComponent<UpdateHook>([&] {
            if (Time::FrameCount() == 1)
                engine.Jobs().Start(AskSeconds(c.seconds, c.askInJobPhase, &asked, &resumed));
        });

        for (int i = 0; i < 300; ++i)
            engine.RunFrame(Frame);
        Time::SetTimeScale(1);

        if (c.framesLater == 0) {
            EXPECT_FALSE(resumed.has_value());
            continue;
        }
        ASSERT_TRUE(resumed.has_value());
        EXPECT_EQ(*resumed - asked, static_cast<std::uint64_t>(c.framesLater));
    }
}

TEST(Scheduler, DueSecondsResumeAfterNextFrameJobsByDueTimeThenByWaitOrder)
{
    Engine engine;
    std::vector<std::string> log;
    // All three are due in frame 3, the first whose time (3/60 s) reaches 0.04 and 0.05.
    engine.Jobs().Start(NoteAfter(Wait::Seconds(0.05), &log, "a"));
    engine.Jobs().Start(NoteAfter(Wait::Seconds(0.04), &log, "b"));
    engine.Jobs().Start(NoteAfter(Wait::Seconds(0.05), &log, "c"));
    engine.Jobs().Start(NoteEachNextFrame(&log, "next", 4));

    for (int i = 0; i < 5; ++i)
        engine.RunFrame(Frame);

    EXPECT_THAT(log, ElementsAre("next@0", "next@1", "next@2", "next@3", "b@3", "a@3", "c@3"));
}

TEST(Scheduler, TellsHowLongUntilTheNextWaitingJobIsDue)
{
    // What a window may sleep through: nothing while a job waits for a frame, up to the earliest timer otherwise.
    struct Case {
        const char* name;
        std::vector<Job::Awaiter> waits;
        double expected;
    };
    const double none = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"no job", {}, none},
        {"a frame wait", {Wait::NextFrame(), Wait::Seconds(2)}, 0},
        {"an end-of-frame wait", {Wait::EndOfFrame()}, 0},
        {"the earliest timer", {Wait::Seconds(2), Wait::Seconds(0.5), Wait::Seconds(1)}, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<std::string> log;
        for (const Job::Awaiter& wait : c.waits)
            engine.Jobs().Start(NoteAfter(wait, &log, "job"));
        EXPECT_DOUBLE_EQ(engine.Jobs().SecondsToNextDue(Time::TimeSinceStart()), c.expected);
    }
}

TEST(Scheduler, EndOfFrameJobStartedDuringUpdateResumesInSameFrame)
{
    Engine engine;
    std::vector<std::string> log;
    auto twice = [](std::vector<std::string>* out) -> Job {
        co_await Wait::EndOfFrame();
        out->push_back(At("end"));
        co_await Wait::EndOfFrame();
        out->push_back(At("end again"));
    };
    engine.CreateObject("Ticker").AddComponent<UpdateHook>([&] {
        log.push_back(At("update"));
        if (Time::FrameCount() == 1)
            engine.Jobs().Start(twice(&log));
    });
    // Marks the job phase of each frame.
    engine.Jobs().Start(NoteEachNextFrame(&log, "frame job", 3));

    for (int i = 0; i < 3; ++i)
        engine.RunFrame(Frame);

    EXPECT_THAT(log, ElementsAre("update@0", "frame job@0", //
                                 "update@1", "frame job@1", "end@1", //
                                 "update@2", "frame job@2", "end again@2"));
}

Job StopsItselfThenWaits(Job::Awaiter nextWait, JobHandle* self, std::vector<std::string>* log, bool* frameGone,
                         bool* runningAfterStop)
{
    SetsOnDestruction guard{frameGone};
    co_await Wait::NextFrame();
    self->Stop();
    *runningAfterStop = self->IsRunning();
    log->push_back("after Stop");
    co_await nextWait;
    log->push_back("after the next wait");
}

TEST(Scheduler, StopFromInsideEndsJobAtItsNextWait)
{
    for (const WaitCase& c : AllWaits) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<std::string> log;
        bool frameGone = false;
        bool runningAfterStop = true;
        JobHandle handle;
        handle = engine.Jobs().Start(StopsItselfThenWaits(c.wait, &handle, &log, &frameGone, &runningAfterStop));

        engine.RunFrame(Frame);

        // It ended on reaching the wait, in the frame that stopped it.
        EXPECT_THAT(log, ElementsAre("after Stop"));
        EXPECT_FALSE(runningAfterStop);
        EXPECT_TRUE(frameGone);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
        for (int i = 0; i < 10; ++i)
            engine.RunFrame(Frame);
        EXPECT_THAT(log, ElementsAre("after Stop"));
    }
}

TEST(Scheduler, StopFromOutsideEndsWaitingJobAndDestroysItsFrame)
{
    for (const WaitCase& c : AllWaits) {
        SCOPED_TRACE(c.name);
        Engine engine;
        bool frameGone = false;
        int resumes = 0;
        JobHandle handle = engine.Jobs().Start(WaitGuarded(c.wait, &frameGone, &resumes));
        engine.RunFrame(Frame);
        int resumesBeforeStop = resumes;

        handle.Stop();

        EXPECT_TRUE(frameGone);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
        for (int i = 0; i < 10; ++i)
            engine.RunFrame(Frame);
        EXPECT_EQ(resumes, resumesBeforeStop);
        handle.Stop();
        EXPECT_FALSE(handle.IsRunning());
    }
}

TEST(Scheduler, HandleOfEndedJobDoesNotReachJobStartedAfterIt)
{
    struct Case {
        const char* name;
        bool stopFirst;
    };
    const Case cases[] = {{"first job stopped", true}, {"first job ran to its end", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        std::vector<std::string> log;
        JobHandle first = engine.Jobs().Start(NoteAfter(Wait::NextFrame(), &log, "first"));
        if (c.stopFirst)
            first.Stop();
        else
            engine.RunFrame(Frame);
        log.clear();

        // The second job may take the first one's place; neither the first one's pending wait nor its handle
        // may touch it.
        JobHandle second = engine.Jobs().Start(NoteAfter(Wait::Seconds(1), &log, "second"));
        first.Stop();
        engine.RunFrame(Frame);

        EXPECT_TRUE(log.empty());
        EXPECT_FALSE(first.IsRunning());
        EXPECT_TRUE(second.IsRunning());
        EXPECT_EQ(engine.Jobs().RunningCount(), 1u);
    }
}

TEST(Scheduler, DefaultHandleIsHarmless)
{
    JobHandle handle;
    handle.Stop();
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Scheduler, DestroyingOwnerEndsItsJobsAndLeavesOthers)
{
    for (const WaitCase& c : AllWaits) {
        SCOPED_TRACE(c.name);
        // Declared before the engine: the unowned job's frame goes with the engine and writes its flag then.
        bool ownedGone = false;
        bool freeGone = false;
        int ownedResumes = 0;
        int freeResumes = 0;
        Engine engine;
        GameObject& object = engine.CreateObject("Owner");
        auto& owner = object.AddComponent<UpdateHook>([] {});
        JobHandle owned = owner.StartJob(WaitGuarded(c.wait, &ownedGone, &ownedResumes));
        JobHandle free = engine.Jobs().Start(WaitGuarded(c.wait, &freeGone, &freeResumes));
        for (int i = 0; i < 10; ++i)
            engine.RunFrame(Frame);
        ASSERT_GT(ownedResumes, 0);
        int ownedBefore = ownedResumes;
        int freeBefore = freeResumes;

        engine.Destroy(object);
        for (int i = 0; i < 10; ++i)
            engine.RunFrame(Frame);

        EXPECT_EQ(ownedResumes, ownedBefore);
        EXPECT_FALSE(owned.IsRunning());
        EXPECT_TRUE(ownedGone);
        EXPECT_GT(freeResumes, freeBefore);
        EXPECT_TRUE(free.IsRunning());
        EXPECT_FALSE(freeGone);
        EXPECT_EQ(engine.Jobs().RunningCount(), 1u);
    }
}

TEST(Scheduler, OwnerDestroyedInTheFrameItsJobWaitsForEndsTheJob)
{
    // The owner starts the job and destroys its own object in the same Update: the job must not come back, not
    // even at the end of that frame.
    for (const WaitCase& c : AllWaits) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& object = engine.CreateObject("Owner");
        bool gone = false;
        int resumes = 0;
        UpdateHook* self = nullptr;
        self = &object.AddComponent<UpdateHook>([&] {
            self->StartJob(WaitGuarded(c.wait, &gone, &resumes));
            engine.Destroy(object);
        });

        for (int i = 0; i < 10; ++i)
            engine.RunFrame(Frame);

        EXPECT_EQ(resumes, 0);
        EXPECT_TRUE(gone);
        EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
    }
}

TEST(Scheduler, HundredThousandJobsAllRunToTheirEnd)
{
    constexpr int Jobs = 100'000;
    Engine engine;
    int finished = 0;
    auto job = [](int* count) -> Job {
        co_await Wait::NextFrame();
        co_await Wait::NextFrame();
        ++*count;
    };
    for (int i = 0; i < Jobs; ++i)
        engine.Jobs().Start(job(&finished));
    EXPECT_EQ(engine.Jobs().RunningCount(), static_cast<size_t>(Jobs));

    engine.RunFrame(Frame);
    EXPECT_EQ(finished, 0);
    engine.RunFrame(Frame);

    EXPECT_EQ(finished, Jobs);
    EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
}

Job Throws(bool waitFirst, bool standardException)
{
    if (waitFirst)
        co_await Wait::NextFrame();
    if (standardException)
        throw std::runtime_error("job failed on purpose");
    throw 7;
}

TEST(Scheduler, ExceptionEscapingJobIsLoggedAndOtherJobsAndTheFrameGoOn)
{
    struct Case {
        const char* name;
        bool waitFirst;
        bool standardException;
        const char* logged;
    };
    const Case cases[] = {
        {"thrown before the first wait", false, true, "job failed on purpose"},
        {"thrown after a wait", true, true, "job failed on purpose"},
        {"not a std::exception", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        Engine engine;
        std::vector<std::string> log;
        engine.CreateObject("Ticker").AddComponent<UpdateHook>([&] { log.push_back(At("update")); });
        JobHandle failing = engine.Jobs().Start(Throws(c.waitFirst, c.standardException));
        engine.Jobs().Start(NoteAfter(Wait::NextFrame(), &log, "next"));
        engine.Jobs().Start(NoteAfter(Wait::EndOfFrame(), &log, "end"));

        engine.RunFrame(Frame);
        engine.RunFrame(Frame);

        EXPECT_EQ(capture.Count(LogLevel::Exception, c.logged), 1u);
        EXPECT_EQ(capture.Entries().size(), 1u);
        EXPECT_THAT(log, ElementsAre("update@0", "next@0", "end@0", "update@1"));
        EXPECT_FALSE(failing.IsRunning());
        EXPECT_EQ(engine.Jobs().RunningCount(), 0u);
    }
}

} // namespace
} // namespace platform
