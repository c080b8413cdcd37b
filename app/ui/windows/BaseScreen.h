#pragma once

// The older standalone screen, shown and hidden by a page stack rather than the windows manager: a close button
// that clicks, and a blocked flag that Show and Hide set. Its close listener lives as long as the object.

#include "platform/runtime/Component.h"

#include <functional>

class WindowsManager;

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
    void Show();
    void Hide(const std::function<void()>& onReady);

protected:
    void Awake() override;
    void OnDestroy() override;

    bool IsButtonsBlocked() const { return isButtonsBlocked; }

    platform::Button* closeButton = nullptr;
    WindowsManager* windowsManager = nullptr;
    Core::SoundsManager* soundsManager = nullptr;

private:
    bool isButtonsBlocked = false;
};

} // namespace CoreV2::UI
