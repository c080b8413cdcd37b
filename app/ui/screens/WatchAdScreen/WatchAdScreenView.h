#pragma once

// The watch-ad popup's two buttons: watch the ad, or decline; and the dimmed screen around the card, which declines
// too (optional).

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
    platform::Button* BackdropButton() const { return backdropButton; }

private:
    platform::Button* yesButton = nullptr;
    platform::Button* noButton = nullptr;
    platform::Button* backdropButton = nullptr;
};

} // namespace CoreV2::UI::WatchAdScreen
