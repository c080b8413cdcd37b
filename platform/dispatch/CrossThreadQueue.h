#pragma once

// The one shape of every queue that hands work from any thread to the UI thread: Push from anywhere; on the UI
// thread TakeAll swaps out what was pushed so far, under the lock, and the caller runs it unlocked, then hands the
// emptied vector back with Recycle so that pushing reuses its storage. Items pushed meanwhile wait for the next
// TakeAll, in the order they were pushed.

#include <mutex>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class CrossThreadQueue {
public:
    void Push(T item)
    {
        std::lock_guard lock(mutex);
        items.push_back(std::move(item));
    }

    // UI thread.
    std::vector<T> TakeAll()
    {
        std::vector<T> taken = std::exchange(spare, {});
        taken.clear();
        std::lock_guard lock(mutex);
        taken.swap(items);
        return taken;
    }

    // UI thread: the vector TakeAll gave, once its items have run.
    void Recycle(std::vector<T> used)
    {
        used.clear();
        spare = std::move(used);
    }

    size_t Size() const
    {
        std::lock_guard lock(mutex);
        return items.size();
    }

private:
    mutable std::mutex mutex;
    std::vector<T> items;
    std::vector<T> spare;
};

} // namespace platform
