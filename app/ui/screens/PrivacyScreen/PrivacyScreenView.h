#pragma once

// The privacy page's widgets: the scroll view of the policy text, the content-size fitter that sizes the text's
// content, and the accept button. The text and its links are template data, and so is the publisher's contact,
// which the text names where it holds "{contact}".

#include "app/ui/windows/BaseScreenViewWithClose.h"

#include <string>

namespace platform {
class Button;
class ContentSizeFitter;
class LocalizedLabel;
class ScrollRect;
} // namespace platform

namespace CoreV2::UI::PrivacyScreen {

class PrivacyScreenView : public BaseScreenViewWithHeader {
public:
    void Visit(platform::Fields& f) override;

    platform::ScrollRect* DescriptionScrollRect() const { return descriptionScrollRect; }
    platform::Button* AcceptButton() const { return acceptButton; }
    platform::ContentSizeFitter* ContentFitter() const { return contentFitter; }
    platform::LocalizedLabel* PolicyText() const { return policyText; }
    const std::string& PublisherContact() const { return publisherContact; }

private:
    platform::ScrollRect* descriptionScrollRect = nullptr;
    platform::Button* acceptButton = nullptr;
    platform::ContentSizeFitter* contentFitter = nullptr;
    platform::LocalizedLabel* policyText = nullptr;
    std::string publisherContact;
};

} // namespace CoreV2::UI::PrivacyScreen
