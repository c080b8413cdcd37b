#pragma once

// The watch-ad popup's two buttons: watch the ad, or decline.

#include "app/ui/windows/BaseScreenView.h"

namespace platform {
class Button;
}

namespace CoreV2::UI::WatchAdScreen {

class WatchAdScreenView : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* YesButton() const { return yesButton; }
    platform::Button* NoButton() const { return noButton; }

private:
    platform::Button* yesButton = nullptr;
    platform::Button* noButton = nullptr;
};

} // namespace CoreV2::UI::WatchAdScreen
