#pragma once

// Keeps every entry it is given, for scripts and tests that check what was logged. Entries arrive under the log's
// lock from any thread; readers take a copy.

#include "platform/log/Log.h"

#include <mutex>
#include <vector>

namespace platform {

class MemoryLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;

    // Entries from index `from` on, copied so that writers may go on meanwhile.
    std::vector<LogEntry> EntriesFrom(size_t from) const;
    size_t Count() const;

private:
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

} // namespace platform
