#pragma once

// The older standalone screen, shown and hidden by a page stack rather than the windows manager: a close button
// that clicks. Its close listener lives as long as the object.

#include "platform/runtime/Component.h"

#include <functional>

namespace platform {
class Button;
}
namespace CoreV2::Core {
class SoundsManager;
}

namespace CoreV2::UI {

class BaseScreen : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    virtual void OnCloseEvent();
    // Runs onReady at once: nothing of this screen has to finish first.
    void Hide(const std::function<void()>& onReady);

protected:
    void Awake() override;
    void OnDestroy() override;

    platform::Button* closeButton = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
};

} // namespace CoreV2::UI
