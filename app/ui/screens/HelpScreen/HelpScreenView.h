#pragma once

// The instruction page's own widget: the button to the privacy policy. The instructions are template content.

#include "app/ui/windows/BaseScreenViewWithClose.h"

namespace platform {
class Button;
}

namespace CoreV2::UI::HelpScreen {

class HelpScreenView : public BaseScreenViewWithClose {
public:
    void Visit(platform::Fields& f) override;

    platform::Button* PolicyBtn() const { return policyBtn; }

private:
    platform::Button* policyBtn = nullptr;
};

} // namespace CoreV2::UI::HelpScreen
