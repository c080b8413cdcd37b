#pragma once

// Collects what is logged while it exists.

#include "platform/log/Log.h"
#include "platform/log/MemoryLogSink.h"

#include <memory>
#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() { platform::Log::AddSink(sink); }
    ~LogCapture() { platform::Log::RemoveSink(sink); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Printed forms, "[warning] text".
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (auto& entry : sink->EntriesFrom(0))
            lines.push_back(entry.Printed());
        return lines;
    }

private:
    std::shared_ptr<platform::MemoryLogSink> sink = std::make_shared<platform::MemoryLogSink>();
};
