#pragma once

// Opens the link of its object's rich-text label that the user taps: the link's id is the address, handed to the
// system's browser. Only http and https addresses are opened; any other is refused and logged, as is a label
// without links under the tap (nothing happens); a link that cannot open says so over the page. The label must take
// raycasts so that taps reach this component. UI thread only.

#include "platform/runtime/Component.h"
#include "platform/ui/PointerHandlers.h"

class WindowsManager;

namespace platform {
class ContentOpener;
class Label;
} // namespace platform

namespace CoreV2::UI::Utils {

class LinkInText : public platform::Component, public platform::IPointerClickHandler {
public:
    void Visit(platform::Fields& f) override;
    void OnPointerClick(const platform::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    platform::Label* _text = nullptr;
    WindowsManager* windowsManager = nullptr;
    platform::ContentOpener* opener = nullptr;
};

} // namespace CoreV2::UI::Utils
