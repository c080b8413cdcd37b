#include "platform/log/MemoryLogSink.h"

#include <algorithm>

namespace platform {

void MemoryLogSink::Write(const LogEntry& entry)
{
    std::lock_guard lock(mutex);
    entries.push_back(entry);
}

std::vector<LogEntry> MemoryLogSink::EntriesFrom(size_t from) const
{
    std::lock_guard lock(mutex);
    size_t skip = std::max(from, firstNumber) - firstNumber;
    if (skip >= entries.size())
        return {};
    return {entries.begin() + static_cast<std::ptrdiff_t>(skip), entries.end()};
}

size_t MemoryLogSink::Count() const
{
    std::lock_guard lock(mutex);
    return firstNumber + entries.size();
}

void MemoryLogSink::Forget(size_t upTo)
{
    std::lock_guard lock(mutex);
    while (firstNumber < upTo && !entries.empty()) {
        entries.pop_front();
        ++firstNumber;
    }
}

} // namespace platform
