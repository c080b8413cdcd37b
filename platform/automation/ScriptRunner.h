#pragma once

// Runs an automation script against a headless app, line by line, on the UI thread, between frames. Commands are
// registered by name ("wait", or two words such as "expect log"); the platform registers its own, the app adds its
// test hooks. Run returns the exit status: 0 when every line held, 1 at the first failed check (or a command that
// threw anything else), 2 for a bad script, which includes a script file that is no regular file or is too large,
// and QuitStatus (128 and the signal's number) when a signal to quit (see QuitRequest) stopped it between frames.
// Commands whose subsystem is not built yet are known by name and answer "not available yet".

#include "platform/automation/ScriptCommand.h"
#include "platform/log/MemoryLogSink.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace platform {

class Engine;

class ScriptRunner {
public:
    using Handler = std::function<void(const ScriptCommand&)>;

    // Bounds that keep every line finite: the frames one line may run (28 minutes at 60 a second), and the
    // frame durations `step` takes.
    static constexpr long MaxFramesPerLine = 100000;
    static constexpr double MinFrameStep = 0.0001;
    static constexpr double MaxFrameStep = 60;
    static constexpr size_t MaxScriptBytes = 1 << 20;

    // `out` takes what print commands print; `errors` the one line that says why a script stopped.
    ScriptRunner(Engine& engine, std::shared_ptr<MemoryLogSink> log, std::ostream& out, std::ostream& errors);

    void AddCommand(const std::string& name, Handler handler);
    void MarkUnavailable(const std::string& name);

    // Runs after every line that held, with its number.
    void SetAfterLine(std::function<void(int)> hook) { afterLine = std::move(hook); }

    int Run(const std::string& file);
    int RunText(const std::string& text, const std::string& shownName);

    // Runs `count` frames of the fixed step.
    void RunFrames(long count);
    double FrameStep() const { return frameStep; }
    std::ostream& Out() { return out; }

private:
    struct Line {
        int number;
        std::string name;
        ScriptCommand command;
    };
    // Splits a line into its command name (one or two words) and arguments; false for a blank or comment line.
    // Throws ScriptError for a line that cannot be split (a quote left open).
    bool Parse(const std::string& text, int number, Line& line) const;
    void AddPlatformCommands();
    // Whether a signal asked the run to end; if so, says where the script stopped.
    bool Stopped(const std::string& shownName, int lineNumber) const;

    Engine& engine;
    std::shared_ptr<MemoryLogSink> log;
    std::ostream& out;
    std::ostream& errors;
    std::map<std::string, Handler> commands;
    std::set<std::string> unavailable;
    std::function<void(int)> afterLine;
    double frameStep = 1.0 / 60.0;
    // Where `expect log` looks from: just past the entry the previous one matched.
    size_t logCursor = 0;
};

} // namespace platform
