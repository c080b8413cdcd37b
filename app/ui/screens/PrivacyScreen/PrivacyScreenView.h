#pragma once

// The privacy page's widgets: the scroll view of the policy text, the content-size fitter that sizes the text's
// content, and the accept button. The text and its links are template data.

#include "app/ui/windows/BaseScreenViewWithClose.h"

namespace platform {
class Button;
class ContentSizeFitter;
class ScrollRect;
}

namespace CoreV2::UI::PrivacyScreen {

class PrivacyScreenView : public BaseScreenViewWithHeader {
public:
    void Visit(platform::Fields& f) override;

    platform::ScrollRect* DescriptionScrollRect() const { return descriptionScrollRect; }
    platform::Button* AcceptButton() const { return acceptButton; }
    platform::ContentSizeFitter* ContentFitter() const { return contentFitter; }

private:
    platform::ScrollRect* descriptionScrollRect = nullptr;
    platform::Button* acceptButton = nullptr;
    platform::ContentSizeFitter* contentFitter = nullptr;
};

} // namespace CoreV2::UI::PrivacyScreen
