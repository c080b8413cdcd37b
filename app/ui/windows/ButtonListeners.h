#pragma once

// The click listeners a screen adds to its view's buttons while it is active, kept as (button, listener) pairs so
// that Unsubscribe removes exactly what Subscribe added, in one call. A button the template left unset is skipped.
// UI thread only.

#include "platform/runtime/Event.h"
#include "platform/ui/Button.h"

#include <functional>
#include <utility>
#include <vector>

namespace CoreV2::UI {

class ButtonListeners {
public:
    void Add(platform::Button* button, std::function<void()> handler)
    {
        if (button)
            added.emplace_back(button, button->onClick.AddListener(std::move(handler)));
    }

    void RemoveAll()
    {
        for (auto& [button, id] : added)
            button->onClick.RemoveListener(id);
        added.clear();
    }

private:
    std::vector<std::pair<platform::Button*, platform::Event<>::ListenerId>> added;
};

} // namespace CoreV2::UI
