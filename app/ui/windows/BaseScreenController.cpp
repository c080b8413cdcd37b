#include "app/ui/windows/BaseScreenController.h"

#include "app/ads/AdsManager.h"
#include "app/core/SoundsManager.h"
#include "app/ui/windows/BaseScreenView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"

#include <stdexcept>

namespace CoreV2::UI {

void BaseScreenController::Visit(platform::Fields& f)
{
    f.Inject("windowsManager", windowsManager);
    f.Inject("soundsManager", soundsManager);
    f.Inject("adsManager", adsManager);
}

void BaseScreenController::Awake() { view = Owner().GetComponent<BaseScreenView>(); }

void BaseScreenController::OnEnable() { Enabled(); }
void BaseScreenController::OnDisable() { Disabled(); }
void BaseScreenController::Enabled() { Subscribe(); }
void BaseScreenController::Disabled() { Unsubscribe(); }
void BaseScreenController::Subscribe() {}
void BaseScreenController::Unsubscribe() {}
void BaseScreenController::Init(const PageConfig&) {}
void BaseScreenController::OnBackKey() {}

void BaseScreenController::CheckBanner()
{
    if (!view || !adsManager)
        return;
    if (view->WithBanner())
        adsManager->ShowBannerAd();
    else
        adsManager->HideBannerAd();
}

platform::Job BaseScreenController::GoBackJob()
{
    co_await platform::Wait::EndOfFrame();
    GoBack();
}

void BaseScreenController::GoBack()
{
    goingBack = false;
    if (windowsManager)
        windowsManager->GoBack();
}

void BaseScreenController::PlayClick() const
{
    if (soundsManager)
        soundsManager->PlayClick();
}

WindowsManager& BaseScreenController::Windows() const
{
    if (!windowsManager)
        throw std::logic_error("The page " + Owner().Path() + " has no windows manager: bind one in the scene.");
    return *windowsManager;
}

bool BaseScreenController::BeginGoingBack()
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (goingBack)
        return false;
    goingBack = true;
    return true;
}

void BaseScreenController::GoBackAfterInterstitial()
{
    if (!BeginGoingBack())
        return;
    PlayClick();
    auto goBack = HandOverGoBack();
    if (adsManager)
        adsManager->ShowAdmobInterstitial(std::move(goBack));
    else
        goBack();
}

std::function<void()> BaseScreenController::HandOverGoBack()
{
    // The callback may run on an ad network's thread, where only the dispatcher's queue may be touched.
    return GetEngine().Dispatcher().OnUiThreadWhileAlive(*this, [this] { StartJob(GoBackJob()); });
}

} // namespace CoreV2::UI
