#pragma once

// The message popup's widgets: the text and the confirm button.

#include "app/ui/windows/BaseScreenView.h"

namespace platform {
class Button;
class Label;
} // namespace platform

namespace CoreV2::UI::UniversalMessage {

class UniversalMessageView : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    platform::Label* MessageText() const { return messageText; }
    platform::Button* YesButton() const { return yesButton; }

private:
    platform::Label* messageText = nullptr;
    platform::Button* yesButton = nullptr;
};

} // namespace CoreV2::UI::UniversalMessage
