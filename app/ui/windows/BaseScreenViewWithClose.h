#pragma once

// A screen view with a close button, which the close-variant controller wires to the close path. A template may
// leave the button unset; the page can then only be left by its other controls.

#include "app/ui/windows/BaseScreenView.h"

namespace platform {
class Button;
}

namespace CoreV2::UI {

class BaseScreenViewWithClose : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* CloseButton() const { return closeButton; }

private:
    platform::Button* closeButton = nullptr;
};

// The close view of pages with a header; the header's look is template data.
class BaseScreenViewWithHeader : public BaseScreenViewWithClose {};

} // namespace CoreV2::UI
