#pragma once

// The listeners a screen adds to its view's widgets while it is active (clicks, toggles, carousel events), kept
// with a way to remove each, so that Unsubscribe removes exactly what Subscribe added, in one call, and leaves the
// widgets' other listeners alone. A widget the template left unset is skipped. UI thread only.

#include "platform/base/Event.h"
#include "platform/ui/Button.h"

#include <functional>
#include <utility>
#include <vector>

namespace CoreV2::UI {

class Subscriptions {
public:
    template <class... Args, class Listener>
    void Add(platform::Event<Args...>* event, Listener&& listener)
    {
        if (!event)
            return;
        auto id = event->AddListener(std::forward<Listener>(listener));
        removers.emplace_back([event, id] { event->RemoveListener(id); });
    }

    void Add(platform::Button* button, std::function<void()> onClick)
    {
        if (button)
            Add(&button->onClick, std::move(onClick));
    }

    void RemoveAll()
    {
        for (auto& remove : removers)
            remove();
        removers.clear();
    }

private:
    std::vector<std::function<void()>> removers;
};

} // namespace CoreV2::UI
