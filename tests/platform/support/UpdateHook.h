#pragma once

// A component that calls a test's function from its Update, to act in the Update phase of a frame.

#include "platform/runtime/Component.h"

#include <functional>
#include <utility>

namespace platform::testing {

class UpdateHook : public Component {
public:
    explicit UpdateHook(std::function<void()> onUpdate) : action(std::move(onUpdate)) {}

protected:
    void Update() override { action(); }

private:
    std::function<void()> action;
};

} // namespace platform::testing
