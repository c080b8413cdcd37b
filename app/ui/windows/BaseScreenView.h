#pragma once

// The widget side of a screen: the widgets and flags its template sets, and nothing that acts. Subclasses add their
// widgets as template fields with read-only accessors of the same name. UI thread only.

#include "platform/runtime/Component.h"

class WindowsManager;

namespace CoreV2::Core {
class SoundsManager;
}
namespace CoreV2::Ads {
class AdsManager;
}

namespace CoreV2::UI {

class BaseScreenView : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    // Whether the banner ad belongs on this screen.
    bool WithBanner() const { return withBanner; }

protected:
    void Start() override;

    bool IsButtonsBlocked() const { return false; }
    bool IsStartPassed() const { return isStartPassed; }

    WindowsManager* windowsManager = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    Ads::AdsManager* adsManager = nullptr;

private:
    bool withBanner = true;
    bool isStartPassed = false;
};

} // namespace CoreV2::UI
