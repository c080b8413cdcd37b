#pragma once

// The settings page's widgets: the language carousel (one item per available locale, in the localization system's
// order), its next and previous buttons, the sound toggle, and the buttons to the privacy and consent pages.

#include "app/ui/windows/BaseScreenViewWithClose.h"

namespace platform {
class Button;
class ScrollSnap;
class Toggle;
} // namespace platform

namespace CoreV2::UI::LanguagePopup {

class SettingsPageView : public BaseScreenViewWithClose {
public:
    void Visit(platform::Fields& f) override;

    platform::ScrollSnap* ScrollSnap() const { return scrollSnap; }
    platform::Toggle* SoundButton() const { return soundButton; }
    platform::Button* NextButton() const { return nextButton; }
    platform::Button* PrevButton() const { return prevButton; }
    platform::Button* PolicyButton() const { return policyButton; }
    platform::Button* ConsentButton() const { return consentButton; }

private:
    platform::ScrollSnap* scrollSnap = nullptr;
    platform::Toggle* soundButton = nullptr;
    platform::Button* nextButton = nullptr;
    platform::Button* prevButton = nullptr;
    platform::Button* policyButton = nullptr;
    platform::Button* consentButton = nullptr;
};

} // namespace CoreV2::UI::LanguagePopup
