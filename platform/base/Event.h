#pragma once

// A typed event with any number of listeners. Invoke calls the listeners from a snapshot taken when it starts, so a
// listener may add or remove listeners, or destroy the event's owner, during the call: that changes later calls only.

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

    ListenerId AddListener(Listener listener)
    {
        ListenerId id = ++lastId;
        listeners.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }

    void RemoveListener(ListenerId id)
    {
        std::erase_if(listeners, [id](const Entry& entry) { return entry.id == id; });
    }

    void RemoveAllListeners() { listeners.clear(); }
    size_t ListenerCount() const { return listeners.size(); }

    void Invoke(Args... args) const
    {
        auto snapshot = listeners;
        for (auto& entry : snapshot)
            (*entry.listener)(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

} // namespace platform
