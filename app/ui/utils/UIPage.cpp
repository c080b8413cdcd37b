#include "app/ui/utils/UIPage.h"

#include "app/ui/utils/UIPageController.h"
#include "app/ui/windows/BaseScreen.h"
#include "app/ui/windows/BaseScreenController.h"
#include "platform/base/Time.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Input.h"

#include <stdexcept>

namespace CoreV2::UI {

void UIPage::Visit(platform::Fields& f)
{
    f.Field("hideIsByEscape", hideIsByEscape);
    f.Field("deactivateIsStart", deactivateIsStart);
    f.Field("deactivateDelay", deactivateDelay);
    f.Inject("uiPageController", uiPageController);
}

void UIPage::Start()
{
    if (deactivateIsStart)
        StartJob(DeactivateAfterStart());
    else
        Controller().Show(*this);
}

platform::Job UIPage::DeactivateAfterStart()
{
    co_await platform::Wait::NextFrame();
    Hide();
}

void UIPage::Update()
{
    const std::uint64_t frame = platform::Time::FrameCount();
    if (!hideIsByEscape || pressTakenInFrame == frame || !platform::Input::GetKeyDown(platform::Key::Back))
        return;
    UIPage* previous = hide.Get();
    Back();
    // Brought back by this press, the page updates later in this frame and would go back further on it.
    if (previous && previous->Owner().ActiveSelf())
        previous->pressTakenInFrame = frame;
}

void UIPage::ShowThis(bool withoutHide)
{
    UIPage* page = UIPageController::ActiveNow();
    if (!withoutHide) {
        if (auto* screen = Owner().GetComponent<BaseScreen>())
            screen->Hide(nullptr);
    }
    ShowThisInternal(page, withoutHide);
}

void UIPage::ShowThisInternal(UIPage* page, bool withoutHide)
{
    Controller().Show(*this);
    if (page && page != this) {
        if (!withoutHide)
            page->Hide();
        hide = page;
    }
    Show();
}

void UIPage::Show() { Owner().SetActive(true); }
void UIPage::Hide() { Owner().SetActive(false); }

void UIPage::Back()
{
    UIPage* previous = hide.Get();
    if (isHiding || !previous)
        return;
    Hide();
    previous->ShowPrevent();
}

void UIPage::ShowPrevent()
{
    Owner().SetActive(true);
    isHiding = false;
    if (auto* controller = Owner().GetComponent<BaseScreenController>())
        controller->CheckBanner();
    Controller().Show(*this);
}

void UIPage::HideActive()
{
    if (!isHiding)
        return;
    isHiding = false;
    Hide();
}

UIPageController& UIPage::Controller() const
{
    if (!uiPageController)
        throw std::logic_error("The page " + Owner().Path() +
                               " has no page controller: bind one in the scene (UIPageControllerInstaller).");
    return *uiPageController;
}

} // namespace CoreV2::UI
