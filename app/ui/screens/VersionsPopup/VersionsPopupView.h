#pragma once

// The versions popup's widgets: the text of the game versions one mod supports, and the way to the instructions.
// The text's object carries a LocalizedLabel, whose key the page sets, so that it follows the selected language. The
// page around the card (optional) closes the popup when tapped.

#include "app/ui/windows/BaseScreenViewWithClose.h"

namespace platform {
class Button;
class Label;
} // namespace platform

namespace CoreV2::UI::VersionsPopup {

class VersionsPopupView : public BaseScreenViewWithHeader {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;

    platform::Label* VersionsText() const { return versionsText; }
    platform::Button* InstructionButton() const { return instructionButton; }
    platform::Button* BackdropButton() const { return backdropButton; }

private:
    platform::Label* versionsText = nullptr;
    platform::Button* instructionButton = nullptr;
    platform::Button* backdropButton = nullptr;
};

} // namespace CoreV2::UI::VersionsPopup
