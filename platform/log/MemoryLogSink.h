#pragma once

// Keeps the entries it is given, for scripts and tests that check what was logged, until the reader says it no
// longer needs them (Forget), so a long headless run's memory stays flat. Entries are numbered from 0 in the order
// they came, and keep their numbers when earlier ones are forgotten. Entries arrive under the log's lock from any
// thread; readers take a copy.

#include "platform/log/Log.h"

#include <deque>
#include <mutex>
#include <vector>

namespace platform {

class MemoryLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;

    // The entries still kept from number `from` on, copied so that writers may go on meanwhile.
    std::vector<LogEntry> EntriesFrom(size_t from) const;
    // How many entries came in all, forgotten ones included.
    size_t Count() const;
    // Drops the entries numbered below `upTo`.
    void Forget(size_t upTo);

private:
    mutable std::mutex mutex;
    std::deque<LogEntry> entries;
    // The number of entries.front().
    size_t firstNumber = 0;
};

} // namespace platform
