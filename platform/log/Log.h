#pragma once

// The process-wide log. Any thread may write; entries reach every sink in the order they were written, one at a
// time. It is a static facade because app code logs from everywhere, as it would through the phone's own log.
// NOTE: the log keeps its own lock: worker threads of the SDK stand-ins write to it directly.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string text;

    // The form scripts and headless runs print: "[warning] text".
    std::string Printed() const;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Exception(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
};

} // namespace platform
