/*
 * Checks how files and addresses are handed to an outside program, without opening anything real.
 * In Record mode the tests read back the lists of what would have been opened; in Launch mode a
 * small shell script takes the program's place and writes down its arguments. Launched programs
 * are followed in the background, so the tests close the opener's scope first and only then look
 * at the script's output, the log or the failure callback. The log capture is therefore declared
 * before the opener and outlives it.
 */
#include "platform/opener/ContentOpener.h"

#include "support/LogCapture.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::ContentOpener;
using Mode = ContentOpener::Mode;

// Gives one element per line, and none for a file that cannot be opened, so a script that never
// ran shows up as an empty list. A final newline adds no empty element.
std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A stand-in for xdg-open that writes each argument it gets on a line of its own to `out`, then exits with `status`.
fs::path FakeOpener(const TempDir& dir, const fs::path& out, int status)
{
    // The status is part of the name, so scripts with different statuses can share one folder.
    fs::path script = dir.Path() / ("opener-" + std::to_string(status));
    // The quoted "$@" keeps each argument whole, and printf prints one such as "-x" literally.
    // Output is appended because several runs may share `out`. The path stands between single
    // quotes and so must not hold one itself. The stream is a temporary, closed at the end of this
    // statement, so the script is complete before anything runs it.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >>'" << out.string()
                          << "'\nexit " << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
}

// A wait that any program of these tests outlasts only by hanging, so that what they check is never cut short.
constexpr std::chrono::minutes UntilTheyExit{10};

TEST(ContentOpener, RecordsFilesAsAbsolutePaths)
{
    struct Case {
        std::string path;
        std::string recorded;
    };
    // Relative names are recorded against the working directory, so the expected values are built
    // from it rather than written out.
    const fs::path here = fs::current_path();
    const Case cases[] = {
        {"/data/addons/a.mcaddon", "/data/addons/a.mcaddon"},
        {"addons/b.mcpack", (here / "addons/b.mcpack").string()},
        // Never an option: "--help", "-x" reach the program as paths.
        {"--help", (here / "--help").string()},
        {"-x y;$(id).mcaddon", (here / "-x y;$(id).mcaddon").string()},
    };
    // The program does not exist on purpose: if Record mode tried to start it, the log would not
    // stay empty.
    ContentOpener opener(Mode::Record, "/nonexistent/program");
    LogCapture log;
    for (auto& c : cases)
        opener.OpenFile(c.path);
    std::vector<std::string> expected;
    for (auto& c : cases)
        expected.push_back(c.recorded);
    EXPECT_EQ(opener.OpenedFiles(), expected);
    EXPECT_TRUE(opener.OpenedUrls().empty());
    // Recording starts nothing, so the missing program goes unnoticed.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ContentOpener, OpenUrlTakesOnlyHttpAndHttps)
{
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/a b", true},
        {"HTTPS://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"--help", false},
        {"-http://example.org/", false},
        {"example.org", false},
        {"https://", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    ContentOpener opener(Mode::Record);
    std::vector<std::string> expected;
    for (auto& c : cases) {
        // A fresh capture for each row ties every log line to the address that caused it.
        LogCapture log;
        opener.OpenUrl(c.url);
        if (c.accepted) {
            expected.push_back(c.url);
            EXPECT_TRUE(log.Lines().empty()) << c.url;
        } else {
            // Stops the test here when there is no line, as the next check reads element 0.
            ASSERT_EQ(log.Lines().size(), 1u) << c.url;
            EXPECT_EQ(log.Lines()[0].rfind("[error] Refused to open", 0), 0u) << log.Lines()[0];
        }
    }
    EXPECT_EQ(opener.OpenedUrls(), expected);
    EXPECT_TRUE(opener.OpenedFiles().empty());
}

TEST(ContentOpener, ALongRunKeepsOnlyTheLatestHandovers)
{
    // Ten times the limit and a few more, so the lists overflow many times and the count is no
    // multiple of the limit. With a limit of 5 there would be 53 handovers, of which numbers 48 to
    // 52 remain.
    constexpr size_t Handovers = ContentOpener::History * 10 + 3;
    ContentOpener opener(Mode::Record);
    for (size_t i = 0; i < Handovers; ++i) {
        opener.OpenFile("/data/addons/" + std::to_string(i) + ".mcaddon");
        opener.OpenUrl("https://example.org/" + std::to_string(i));
    }
    ASSERT_EQ(opener.OpenedFiles().size(), ContentOpener::History);
    ASSERT_EQ(opener.OpenedUrls().size(), ContentOpener::History);
    // The newest entry is at the back and the oldest one kept at the front; together with the
    // sizes above this shows that the latest ones stayed, in order.
    EXPECT_EQ(opener.OpenedFiles().back(), "/data/addons/" + std::to_string(Handovers - 1) + ".mcaddon");
    EXPECT_EQ(opener.OpenedUrls().front(), "https://example.org/" + std::to_string(Handovers - ContentOpener::History));
}

TEST(ContentOpener, LaunchPassesEachTargetAsOneArgument)
{
    TempDir dir;
    fs::path out = dir.Path() / "arguments.txt";
    // Holds a space, quotes, a semicolon and a command substitution. Were the name ever passed
    // through a shell, it would be split into several arguments or would create a file called
    // "pwned".
    const std::string file = (dir.Path() / "-x y;$(touch pwned) \"q\".mcaddon").string();
    LogCapture log;
    {
        ContentOpener opener(Mode::Launch, FakeOpener(dir, out, 0).string(), UntilTheyExit);
        opener.OpenFile(file);
        opener.OpenUrl("https://example.org/?a=1&b=$(id)");
        // Destruction waits for the programs to exit.
    }
    // Read only after the opener is gone, when both scripts have finished writing.
    auto lines = Lines(out);
    std::sort(lines.begin(), lines.end()); // the two programs may finish in either order
    EXPECT_EQ(lines, (std::vector<std::string>{file, "https://example.org/?a=1&b=$(id)"}));
    // A command run by a shell would leave its file in the directory it ran in, so both likely
    // places are checked.
    EXPECT_FALSE(fs::exists(dir.Path() / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(ContentOpener, LaunchFailuresAreLogged)
{
    struct Case {
        const char* name;
        bool exists;
        int status;
        const char* logged;
    };
    // The two failures come at different times: a missing program cannot be started at all and is
    // an error, while one that starts and then exits with 3 is only a warning.
    const Case cases[] = {
        {"program missing", false, 0, "[error] Cannot start "},
        {"program fails", true, 3, "[warning] "},
    };
    for (auto& c : cases) {
        TempDir dir;
        std::string program = c.exists ? FakeOpener(dir, dir.Path() / "out.txt", c.status).string()
                                       : (dir.Path() / "missing-opener").string();
        LogCapture log;
        {
            ContentOpener opener(Mode::Launch, program, UntilTheyExit);
            opener.OpenFile("/data/addons/a.mcaddon");
        }
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].rfind(c.logged, 0), 0u) << c.name << ": " << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("/data/addons/a.mcaddon"), std::string::npos) << log.Lines()[0];
    }
}

TEST(ContentOpener, AnAddressThatCannotOpenTellsItsCallerOnce)
{
    struct Case {
        const char* name;
        const char* url;
        Mode mode;
        bool programExists; // Launch mode
        int status;
        const char* recordedFailure; // Record mode
        int told;
    };
    // `told` is the exact number of calls expected, so both a missing and a repeated report fail.
    // The address that is refused outright is reported too, not just logged.
    const Case cases[] = {
        {"opened", "https://example.org/", Mode::Record, false, 0, "", 0},
        {"not a web address", "file:///etc/passwd", Mode::Record, false, 0, "", 1},
        {"scripted failure", "https://example.org/", Mode::Record, false, 0, "no browser", 1},
        {"browser started", "https://example.org/", Mode::Launch, true, 0, "", 0},
        {"program missing", "https://example.org/", Mode::Launch, false, 0, "", 1},
        {"program fails", "https://example.org/", Mode::Launch, true, 3, "", 1},
    };
    for (auto& c : cases) {
        TempDir dir;
        std::string program = c.programExists ? FakeOpener(dir, dir.Path() / "out.txt", c.status).string()
                                              : (dir.Path() / "missing-opener").string();
        LogCapture log;
        // The program's reaper thread may tell.
        std::atomic<int> told{0};
        {
            // The callback holds a reference to `told`, which therefore has to be declared outside
            // this block: the opener may still call back while it is being destroyed.
            ContentOpener opener(c.mode, program, UntilTheyExit);
            opener.SetRecordedFailure(c.recordedFailure);
            opener.OpenUrl(c.url, [&told](const std::string& cause) {
                EXPECT_FALSE(cause.empty());
                ++told;
            });
        }
        EXPECT_EQ(told.load(), c.told) << c.name;
    }
}

TEST(ContentOpener, AProgramThatOutlastsTheWaitIsLeftRunningWhenTheOpenerGoes)
{
    // An xdg-open on PATH that says who it is and then hangs, as one waiting for a dialog nobody answers.
    TempDir dir;
    fs::path pidFile = dir.Path() / "pid";
    fs::path stub = dir.Path() / "xdg-open";
    // The script writes its pid to another name and renames it, so the file is complete as soon as
    // it exists. exec then puts sleep in the shell's place under the same pid, so the pid read
    // below is that of the program still running. The sleep ends by itself after 120 s should the
    // test stop early.
    std::ofstream(stub) << "#!/bin/sh\necho $$ >'" << pidFile.string() << ".new'; mv '" << pidFile.string() << ".new' '"
                        << pidFile.string() << "'\nexec sleep 120\n";
    fs::permissions(stub, fs::perms::owner_all);
    // The folder goes in front, so the stub is found first while mv and sleep still come from the
    // rest of PATH.
    ScopedEnv path("PATH", dir.Path().string() + ":" + std::getenv("PATH"));
    LogCapture log;
    {
        // No program or wait is given here, unlike in the other Launch tests: the defaults are
        // what is being checked.
        ContentOpener opener(Mode::Launch);
        opener.OpenFile("/data/addons/a.mcaddon");
    }
    // Back before the program ended: it is still there, neither killed nor waited for.
    while (!fs::exists(pidFile))
        std::this_thread::yield();
    pid_t pid = std::stoi(Lines(pidFile).at(0));
    // Signal 0 delivers nothing and only reports whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{
                  "[info] xdg-open is still opening /data/addons/a.mcaddon; it is left to finish on its own."});
    ::kill(pid, SIGKILL);
}

} // namespace
