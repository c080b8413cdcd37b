#pragma once

// A page of a small stack of its own, apart from the windows manager. Shown in place of the current page
// (UIPageController::ActiveNow), or over it, it remembers that page and returns to it on Back; the back key takes it
// back when hideIsByEscape is set. Unless deactivateIsStart is off it deactivates itself one frame after it starts,
// unrecorded, so that a template can hold its pages active and show them later. A BaseScreen and a screen
// controller on the same object are told when the page is hidden or brought back. The injected UIPageController
// records every step; a step that needs it throws, naming the page, when the scene bound none. UI thread only.

#include "platform/base/Object.h"
#include "platform/jobs/Job.h"
#include "platform/runtime/Component.h"

#include <cstdint>

namespace CoreV2::UI {

class UIPageController;

class UIPage : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    // Shows this page in place of ActiveNow, or over it when `withoutHide`.
    void ShowThis(bool withoutHide);
    void Show();
    void Hide();
    // Returns to the remembered page, unless a hide is in progress or there is none.
    void Back();
    // Brings this page back as the current one.
    void ShowPrevent();

    // The page this one replaced.
    UIPage* Previous() const { return hide.Get(); }

protected:
    void Start() override;
    void Update() override;

    // Ends a hide in progress: the page deactivates. Pages that animate their hide set isHiding for its length.
    void HideActive();
    bool isHiding = false;

private:
    void ShowThisInternal(UIPage* page, bool withoutHide);
    platform::Job DeactivateAfterStart();
    UIPageController& Controller() const;

    platform::Weak<UIPage> hide;
    bool hideIsByEscape = false;
    bool deactivateIsStart = true;
    // The start routine's wait, which lasts one frame whatever the value: kept for the templates that set it.
    float deactivateDelay = 0.03f;
    UIPageController* uiPageController = nullptr;
    // The frame whose back key press brought this page back: that press is not its own as well.
    std::uint64_t pressTakenInFrame = UINT64_MAX;
};

} // namespace CoreV2::UI
