#pragma once

// The latest records of one kind, for tests and scripts that look back at what a run did: at most `capacity` are
// kept, the oldest dropped first, so a run of any length keeps the same number, while Count() still tells how many
// came in all. What a script must always be able to match (the latest of a kind) its owner keeps beside this.
// No lock of its own: its owner guards it.

#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <typename T>
class RecentRecords {
public:
    explicit RecentRecords(size_t most) : capacity(most) { assert(most > 0); }

    void Add(T record)
    {
        // Dropping one at a time keeps exactly `capacity`; moving that many small records costs little next to
        // what made the record.
        if (kept.size() == capacity)
            kept.erase(kept.begin());
        kept.push_back(std::move(record));
        ++count;
    }

    // The kept records, oldest first.
    const std::vector<T>& Kept() const { return kept; }
    // How many were added in all, dropped ones included.
    size_t Count() const { return count; }
    size_t Capacity() const { return capacity; }

private:
    size_t capacity;
    std::vector<T> kept;
    size_t count = 0;
};

} // namespace platform
