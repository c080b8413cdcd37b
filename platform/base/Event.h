#pragma once

// A typed event with any number of listeners. Invoke calls the listeners from a snapshot taken when it starts, so a
// listener may add or remove listeners, or destroy the event's owner, during the call. A listener added meanwhile
// waits for the next call; one removed meanwhile (or whose event is destroyed) is skipped if its turn has not come.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() = default;
    // Listeners are tied to this event: a copy would share them, and removing one from either would skip it in both.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { RemoveAllListeners(); }

    ListenerId AddListener(Listener listener)
    {
        ListenerId id = ++lastId;
        listeners.push_back({id, std::make_shared<Slot>(Slot{std::move(listener), false})});
        return id;
    }

    void RemoveListener(ListenerId id)
    {
        std::erase_if(listeners, [id](const Entry& entry) {
            if (entry.id != id)
                return false;
            entry.slot->removed = true;
            return true;
        });
    }

    void RemoveAllListeners()
    {
        for (Entry& entry : listeners)
            entry.slot->removed = true;
        listeners.clear();
    }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const
    {
        auto snapshot = listeners;
        for (auto& entry : snapshot) {
            if (!entry.slot->removed)
                entry.slot->listener(args...);
        }
    }

private:
    struct Slot {
        Listener listener;
        bool removed;
    };
    struct Entry {
        ListenerId id;
        std::shared_ptr<Slot> slot;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

} // namespace platform
