#include "platform/log/MemoryLogSink.h"

namespace platform {

void MemoryLogSink::Write(const LogEntry& entry)
{
    std::lock_guard lock(mutex);
    entries.push_back(entry);
}

std::vector<LogEntry> MemoryLogSink::EntriesFrom(size_t from) const
{
    std::lock_guard lock(mutex);
    if (from >= entries.size())
        return {};
    return {entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end()};
}

size_t MemoryLogSink::Count() const
{
    std::lock_guard lock(mutex);
    return entries.size();
}

} // namespace platform
