#pragma once

// Collects every log entry written while it lives, through a MemoryLogSink added on construction and removed on
// destruction, so a test sees only its own entries.

#include "platform/log/Log.h"
#include "platform/log/MemoryLogSink.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform::testing {

class LogCapture {
public:
    LogCapture() { Log::AddSink(sink); }
    ~LogCapture() { Log::RemoveSink(sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const { return sink->EntriesFrom(0); }

    // Entries of `level` whose text contains `text`.
    size_t Count(LogLevel level, std::string_view text = {}) const
    {
        size_t count = 0;
        for (const LogEntry& entry : Entries()) {
            if (entry.level == level && entry.text.find(text) != std::string::npos)
                ++count;
        }
        return count;
    }

private:
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
};

} // namespace platform::testing
