/*
 * Tests the script language itself: exit statuses, error positions, frame stepping, log matching,
 * comments, unreadable script files and stopping on a signal. Scripts are run from text under a
 * fixed name, and two added commands let them write to the log and print the engine's clock. The
 * engine, the runner and the log live for a whole test, so frames, step length and the position of
 * the last log match carry over from one Run to the next. Status 0 is success, 1 a failed line, 2
 * a bad script, and a quit signal has a status of its own.
 */
#include "platform/automation/ScriptRunner.h"
#include "platform/base/Time.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/task/QuitRequest.h"
#include "support/FileShapes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

using namespace platform;

namespace {

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest()
    {
        Log::AddSink(log);
        // A hook that logs, as app hooks do, and one that reports the clock.
        runner.AddCommand("say", [](const ScriptCommand& c) { Log::Warning(c.rest); });
        // A command name may have two words; "print time" stands beside the runner's own "print
        // log".
        runner.AddCommand("print time", [this](const ScriptCommand&) {
            out << "frames=" << Time::FrameCount() << " time=" << Time::TimeSinceStart() << "\n";
        });
    }
    ~ScriptRunnerTest() override { Log::RemoveSink(log); }

    // Only the two streams are emptied, so expected output covers one Run while the engine and log
    // continue.
    int Run(const std::string& script)
    {
        out.str("");
        errors.str("");
        return runner.RunText(script, "t.script");
    }

    Engine engine;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    std::ostringstream out;
    std::ostringstream errors;
    ScriptRunner runner{engine, log, out, errors};
};

TEST_F(ScriptRunnerTest, ExitStatusAndTheLineThatStopped)
{
    struct Case {
        const char* script;
        int status;
        const char* error;
    };
    // "ads" is a name the runner knows but that nobody has added here, hence "not available yet"
    // and not "unknown command". The limit of 100000 frames applies to waits as well: at 60 frames
    // a second, wait 1e9 would need 6e10 frames. The values 1e300 and 1e-300 check that extreme
    // numbers are refused by range.
    const Case cases[] = {
        {"# nothing\n\nframes 0\n", 0, ""},
        {"say one\nexpect log [warning] one\n", 0, ""},
        {"say one\nexpect log two\n", 1,
         "t.script:2: expect log failed: no log entry since the last match contains \"two\"\n"},
        {"say one\nexpect no-log one\n", 1,
         "t.script:2: expect no-log failed: a log entry contains \"one\": [warning] one\n"},
        {"frames 1\nfly away\n", 2, "t.script:2: unknown command \"fly\"\n"},
        {"frames 1\nads admob.banner fill\n", 2, "t.script:2: ads: not available yet\n"},
        {"ad-unknown-thing\n", 2, "t.script:1: unknown command \"ad-unknown-thing\"\n"},
        {"frames -1\n", 2, "t.script:1: frames: the number of frames must be a whole number from 0 to 100000\n"},
        {"frames 1e300\n", 2, "t.script:1: frames: the number of frames must be a whole number from 0 to 100000\n"},
        {"wait 1e300\n", 2,
         "t.script:1: wait: the wait covers more than 100000 frames; wait less or make the "
         "frames longer with step\n"},
        {"wait 1e9\n", 2,
         "t.script:1: wait: the wait covers more than 100000 frames; wait less or make the "
         "frames longer with step\n"},
        {"step 0\n", 2, "t.script:1: step: the frame duration must be from 0.0001 to 60 seconds\n"},
        {"step 1e-300\n", 2, "t.script:1: step: the frame duration must be from 0.0001 to 60 seconds\n"},
        {"frames 1\nexpect log \"unterminated\n", 2, "t.script:2: a quote is opened and never closed\n"},
        {"wait soon\n", 2, "t.script:1: wait: the seconds to wait must be a number, not \"soon\"\n"},
        {"frames\n", 2, "t.script:1: frames: usage: frames N\n"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(Run(c.script), c.status) << c.script;
        EXPECT_EQ(errors.str(), c.error) << c.script;
    }
}

TEST_F(ScriptRunnerTest, UnknownCommandsStopTheScriptBeforeItsFirstLine)
{
    EXPECT_EQ(Run("say early\nbogus\n"), 2);
    EXPECT_EQ(log->Count(), 0u);
}

TEST_F(ScriptRunnerTest, ExpectLogLooksOnlyPastThePreviousMatch)
{
    // Matching b moves the search position past a as well, so looking for a afterwards fails. In
    // the second script no-log c passes for the same reason: c lies before the last match.
    EXPECT_EQ(Run("say a\nsay b\nexpect log b\nexpect log a\n"), 1);
    EXPECT_EQ(Run("say c\nsay d\nexpect log c\nexpect log d\nexpect no-log c\n"), 0);
}

TEST_F(ScriptRunnerTest, WaitRunsWholeFramesOfTheStep)
{
    // A wait is rounded up to whole frames. One second at the initial step is 60 frames; 1.2
    // seconds at a step of 0.5 takes 3 frames and moves the clock by 1.5 to 2.5; one frame of 7
    // seconds then gives 9.5.
    EXPECT_EQ(Run("wait 1\nprint time\nstep 0.5\nwait 1.2\nprint time\nstep 7\nframes 1\nprint time\n"), 0);
    EXPECT_EQ(out.str(), "frames=60 time=1\nframes=63 time=2.5\nframes=64 time=9.5\n");
}

TEST_F(ScriptRunnerTest, ScriptThatIsNoSmallRegularFileIsABadScriptLeftUnread)
{
    // The empty optional stands for a path where nothing is created; the other cases cover each
    // file shape with its own refusal text.
    std::vector<std::pair<std::optional<FileShape>, std::string>> cases{{std::nullopt, "No such file or directory"}};
    for (FileShape shape : AllFileShapes)
        cases.emplace_back(shape, ShapeRefusal(shape, ScriptRunner::MaxScriptBytes));
    for (const auto& [shape, cause] : cases) {
        TempDir dir;
        auto file = dir.Path() / "s.script";
        // One byte more than the limit, the smallest size that has to be refused.
        if (shape)
            MakeFileShape(file, *shape, ScriptRunner::MaxScriptBytes + 1);
        errors.str("");
        // Goes through Run with a path, not RunText, so the message starts with the path and has
        // no line number.
        EXPECT_EQ(runner.Run(file.string()), 2) << cause;
        EXPECT_EQ(errors.str(), file.string() + ": cannot read the script: " + cause + "\n");
    }
}

TEST_F(ScriptRunnerTest, ACommandThatThrowsAnythingElseFailsItsLine)
{
    // An exception that is not the runner's own counts as a failed line, status 1, and is reported
    // with the line and command that raised it.
    runner.AddCommand("look", [](const ScriptCommand&) {
        throw std::filesystem::filesystem_error("cannot look", "/x",
                                                std::make_error_code(std::errc::too_many_symbolic_link_levels));
    });
    EXPECT_EQ(Run("frames 1\nlook\nframes 1\n"), 1);
    // The text after "look failed:" is the exception's what(), whose wording and layout come from
    // the standard library in use.
    EXPECT_EQ(errors.str(), "t.script:2: look failed: filesystem error: cannot look: Too many levels of symbolic links "
                            "[/x]\n");
}

TEST_F(ScriptRunnerTest, CommentsNeedASpaceBeforeTheHash)
{
    // The "#" in the colour follows "=", so it stays part of the text; the later one follows a
    // space and starts a comment. "print log" comes before the match because it lists only what is
    // still unmatched.
    EXPECT_EQ(Run("say <color=#ff0000> # the rest goes\nprint log\nexpect log [warning] <color=#ff0000>\n"), 0);
    EXPECT_EQ(out.str(), "log since the last match:\n  [warning] <color=#ff0000>\n");
}

TEST_F(ScriptRunnerTest, OnlyEntriesPastTheLastMatchAreKept)
{
    EXPECT_EQ(Run("say a\nsay b\nsay c\nexpect log b\n"), 0);
    // Matching b discards a and b, so asking from 0 returns just c. Count still says 3 because it
    // counts entries ever logged, not those kept.
    auto kept = log->EntriesFrom(0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].text, "c");
    EXPECT_EQ(log->Count(), 3u);

    // A long run of matched cycles keeps nothing more.
    std::string cycles;
    for (int i = 0; i < 1000; ++i)
        cycles += "say cycle\nexpect log cycle\n";
    EXPECT_EQ(Run(cycles), 0);
    EXPECT_TRUE(log->EntriesFrom(0).empty());
    // The 3 entries from the first script plus 1000 from the cycles.
    EXPECT_EQ(log->Count(), 1003u);
}

} // namespace

namespace {

// A signal to quit stops the script between two frames, at once in a long wait, and the status says which signal;
// a check that the stop cut short does not count as failed.
TEST_F(ScriptRunnerTest, SignalToQuitStopsBetweenFrames)
{
    // Must come before the raise below, since the default action of SIGTERM would end the test
    // process.
    InstallQuitSignalHandlers();
    runner.AddCommand("signal after", [this](const ScriptCommand& c) {
        long frames = static_cast<long>(c.Number(0, "frames"));
        // The frames run inside the command, so the signal is raised while its line is still being
        // executed and the runner notices it afterwards.
        runner.RunFrames(frames);
        std::raise(SIGTERM);
    });
    struct Case {
        const char* script;
        long frames;
        const char* error;
    };
    const Case cases[] = {
        {"signal after 3\nframes 5\n", 3, "t.script:1: stopped by signal 15"},
        {"frames 2\nsignal after 0\nwait 100\nexpect log never\n", 2, "t.script:2: stopped by signal 15"},
    };
    for (const Case& c : cases) {
        // The frame counter goes on from case to case, so the difference is compared.
        long before = static_cast<long>(Time::FrameCount());
        // 143 is 128 plus 15, the number of SIGTERM, following the shell's convention.
        EXPECT_EQ(Run(c.script), 143) << c.script;
        EXPECT_EQ(static_cast<long>(Time::FrameCount()) - before, c.frames) << c.script;
        EXPECT_NE(errors.str().find(c.error), std::string::npos) << errors.str();
        // Forgets the signal just handled, or the next case would find it pending and stop before
        // its first frame.
        ForgetQuitSignal();
    }
    // Gives SIGTERM its default action back for the rest of the test process.
    std::signal(SIGTERM, SIG_DFL);
}

} // namespace
