#pragma once

// Collects every log entry written while it lives, through a MemoryLogSink added on construction and removed on
// destruction, so a test sees only its own entries.

#include "platform/log/Log.h"
#include "platform/log/MemoryLogSink.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class LogCapture {
public:
    LogCapture() { platform::Log::AddSink(sink); }
    ~LogCapture() { platform::Log::RemoveSink(sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<platform::LogEntry> Entries() const { return sink->EntriesFrom(0); }

    // Printed forms, "[warning] text".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (auto& entry : Entries())
            lines.push_back(entry.Printed());
        return lines;
    }

    // Entries of `level` whose text contains `text`.
    size_t Count(platform::LogLevel level, std::string_view text = {}) const
    {
        size_t count = 0;
        for (const platform::LogEntry& entry : Entries()) {
            if (entry.level == level && entry.text.find(text) != std::string::npos)
                ++count;
        }
        return count;
    }

private:
    std::shared_ptr<platform::MemoryLogSink> sink = std::make_shared<platform::MemoryLogSink>();
};
