#include "platform/automation/ScriptRunner.h"

#include "platform/files/WholeFile.h"
#include "platform/runtime/Engine.h"
#include "platform/task/QuitRequest.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <utility>

namespace platform {

namespace {

constexpr const char* LaterCommands[] = {
    "app",
    "ads",
    "ad",
};

std::string StripComment(const std::string& text)
{
    // '#' begins a comment at the start of a line or after a space, so "#ff0000" in free text survives.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t'))
            return text.substr(0, i);
    }
    return text;
}

std::string Trim(const std::string& text)
{
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Words split at spaces; "double quotes" keep spaces inside one word and are dropped. A quote left open is a
// mistake, never a word that runs to the end of the line.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord)
                words.push_back(std::exchange(word, {}));
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted)
        throw ScriptError("a quote is opened and never closed");
    if (inWord)
        words.push_back(word);
    return words;
}

void PrintTree(std::ostream& out, const GameObject& object, int depth)
{
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << object.Name();
    if (!object.ActiveSelf())
        out << " (inactive)";
    if (object.ComponentCount() > 0) {
        out << " [";
        for (size_t i = 0; i < object.ComponentCount(); ++i)
            out << (i ? ", " : "") << object.ComponentAt(i).TypeName();
        out << "]";
    }
    out << "\n";
    for (size_t i = 0; i < object.ChildCount(); ++i)
        PrintTree(out, object.Child(i), depth + 1);
}

} // namespace

ScriptRunner::ScriptRunner(Engine& e, std::shared_ptr<MemoryLogSink> l, std::ostream& o, std::ostream& err)
    : engine(e), log(std::move(l)), out(o), errors(err)
{
    for (const char* name : LaterCommands)
        unavailable.insert(name);
    AddPlatformCommands();
}

void ScriptRunner::AddCommand(const std::string& name, Handler handler)
{
    unavailable.erase(name);
    commands[name] = std::move(handler);
}

void ScriptRunner::MarkUnavailable(const std::string& name)
{
    if (!commands.count(name))
        unavailable.insert(name);
}

void ScriptRunner::RunFrames(long count)
{
    // A signal to quit ends the line between two frames; RunText then ends the script.
    for (long i = 0; i < count && QuitSignal() == 0; ++i)
        engine.RunFrame(frameStep);
}

void ScriptRunner::AddPlatformCommands()
{
    AddCommand("frames", [this](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "frames N");
        double n = c.Number(0, "the number of frames");
        if (n < 0 || n != std::floor(n) || n > MaxFramesPerLine)
            throw ScriptError("the number of frames must be a whole number from 0 to " +
                              std::to_string(MaxFramesPerLine));
        RunFrames(static_cast<long>(n));
    });
    AddCommand("wait", [this](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "wait SECONDS");
        double seconds = c.Number(0, "the seconds to wait");
        if (seconds < 0)
            throw ScriptError("the seconds to wait must not be negative");
        // Enough whole frames to cover the time; the tolerance keeps 1.0 / (1/60) at 60 frames.
        double frames = std::ceil(seconds / frameStep - 1e-9);
        if (frames > MaxFramesPerLine)
            throw ScriptError("the wait covers more than " + std::to_string(MaxFramesPerLine) +
                              " frames; wait less or make the frames longer with step");
        RunFrames(static_cast<long>(frames));
    });
    AddCommand("step", [this](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "step SECONDS");
        double seconds = c.Number(0, "the frame duration");
        if (seconds < MinFrameStep || seconds > MaxFrameStep)
            throw ScriptError("the frame duration must be from 0.0001 to 60 seconds");
        frameStep = seconds;
    });
    AddCommand("expect log", [this](const ScriptCommand& c) {
        if (c.rest.empty())
            throw ScriptError("usage: expect log TEXT");
        auto entries = log->EntriesFrom(logCursor);
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].Printed().find(c.rest) != std::string::npos) {
                logCursor += i + 1;
                // No command looks before the last match: what lies there is dropped.
                log->Forget(logCursor);
                return;
            }
        }
        throw ScriptFailure("no log entry since the last match contains \"" + c.rest + "\"");
    });
    AddCommand("expect no-log", [this](const ScriptCommand& c) {
        if (c.rest.empty())
            throw ScriptError("usage: expect no-log TEXT");
        for (auto& entry : log->EntriesFrom(logCursor)) {
            if (entry.Printed().find(c.rest) != std::string::npos)
                throw ScriptFailure("a log entry contains \"" + c.rest + "\": " + entry.Printed());
        }
    });
    AddCommand("print log", [this](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "print log");
        out << "log since the last match:\n";
        for (auto& entry : log->EntriesFrom(logCursor))
            out << "  " << entry.Printed() << "\n";
    });
    AddCommand("print tree", [this](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "print tree");
        for (size_t i = 0; i < engine.RootCount(); ++i)
            PrintTree(out, engine.Root(i), 0);
    });
}

bool ScriptRunner::Parse(const std::string& text, int number, Line& line) const
{
    std::string content = Trim(StripComment(text));
    if (content.empty())
        return false;
    std::istringstream words(content);
    std::string first, second;
    words >> first >> second;
    std::string name = first;
    if (!second.empty() && (commands.count(first + " " + second) || unavailable.count(first + " " + second)))
        name = first + " " + second;
    line.number = number;
    line.name = name;
    line.command.line = number;
    line.command.rest = Trim(content.substr(name.size()));
    line.command.args = SplitWords(line.command.rest);
    return true;
}

bool ScriptRunner::Stopped(const std::string& shownName, int lineNumber) const
{
    int signal = QuitSignal();
    if (signal == 0)
        return false;
    errors << shownName << ":" << lineNumber << ": stopped by signal " << signal << " (" << ::strsignal(signal)
           << "); the run ends in order\n";
    return true;
}

int ScriptRunner::Run(const std::string& file)
{
    auto read = ReadWholeFile(file, "the script", MaxScriptBytes);
    if (!read) {
        errors << file << ": cannot read the script: " << read.GetError().cause << "\n";
        return 2;
    }
    return RunText(std::string(read->begin(), read->end()), file);
}

int ScriptRunner::RunText(const std::string& text, const std::string& shownName)
{
    // The whole script is checked for commands nobody knows before its first line runs.
    std::vector<Line> lines;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        Line line;
        try {
            if (!Parse(raw, number, line))
                continue;
        } catch (const ScriptError& error) {
            errors << shownName << ":" << number << ": " << error.what() << "\n";
            return 2;
        }
        if (unavailable.count(line.name)) {
            errors << shownName << ":" << number << ": " << line.name << ": not available yet\n";
            return 2;
        }
        if (!commands.count(line.name)) {
            errors << shownName << ":" << number << ": unknown command \"" << line.name << "\"\n";
            return 2;
        }
        lines.push_back(std::move(line));
    }
    for (const Line& line : lines) {
        if (Stopped(shownName, line.number))
            return QuitStatus(QuitSignal());
        try {
            commands.at(line.name)(line.command);
            out.flush();
            if (Stopped(shownName, line.number))
                return QuitStatus(QuitSignal());
            if (afterLine)
                afterLine(line.number);
        } catch (const ScriptFailure& failure) {
            out.flush();
            // A line cut short by a signal did not fail.
            if (Stopped(shownName, line.number))
                return QuitStatus(QuitSignal());
            errors << shownName << ":" << line.number << ": " << line.name << " failed: " << failure.what() << "\n";
            return 1;
        } catch (const ScriptError& error) {
            out.flush();
            errors << shownName << ":" << line.number << ": " << line.name << ": " << error.what() << "\n";
            return 2;
        } catch (const std::exception& error) {
            // A check that could not be made (a file system error, say) did not hold.
            out.flush();
            errors << shownName << ":" << line.number << ": " << line.name << " failed: " << error.what() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace platform
