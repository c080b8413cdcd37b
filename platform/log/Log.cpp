#include "platform/log/Log.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Sinks {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> list;
};

Sinks& TheSinks()
{
    static Sinks sinks;
    return sinks;
}

} // namespace

std::string_view ToString(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    }
    return "unknown";
}

std::string LogEntry::Printed() const
{
    std::string out = "[";
    out += ToString(level);
    out += "] ";
    out += text;
    return out;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Exception, text); }

void Log::Write(LogLevel level, std::string_view text)
{
    LogEntry entry{level, std::string(text)};
    auto& sinks = TheSinks();
    std::lock_guard lock(sinks.mutex);
    for (auto& sink : sinks.list)
        sink->Write(entry);
}

void Log::AddSink(std::shared_ptr<LogSink> sink)
{
    auto& sinks = TheSinks();
    std::lock_guard lock(sinks.mutex);
    sinks.list.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink)
{
    auto& sinks = TheSinks();
    std::lock_guard lock(sinks.mutex);
    std::erase(sinks.list, sink);
}

} // namespace platform
