#pragma once

// A screen controller whose close button leaves the page: click, a paced interstitial, then back one page a frame
// after the ad closed (or at once when none shows). The close button's listener exists while the page is active.
// It needs a close view on its object; the template may leave the view's button unset.

#include "app/ui/windows/BaseScreenController.h"

namespace CoreV2::UI {

class BaseScreenViewWithClose;

class BaseScreenControllerWithClose : public BaseScreenController {
public:
    void CheckNeeds(const platform::Needs& need) const override;
    // The close path; a tap made while the page is already going back is ignored.
    virtual void OnCloseEvent();
    // The close path, as a tap on the close button.
    void OnBackKey() override;

protected:
    void Awake() override;
    void Enabled() override;
    void Disabled() override;

    BaseScreenViewWithClose* currentView = nullptr;
};

// The controller of pages with a header; the header is the view's business.
class BaseScreenControllerWithHeader : public BaseScreenControllerWithClose {};

} // namespace CoreV2::UI
