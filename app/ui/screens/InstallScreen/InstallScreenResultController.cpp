#include "app/ui/screens/InstallScreen/InstallScreenResultController.h"

#include "app/ads/AdsManager.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Label.h"

#include <any>
#include <stdexcept>
#include <string>

namespace CoreV2::UI::InstallScreen {

namespace {

// The text under `key` when the page data holds one.
const std::string* OptionalData(const PageConfig& cfg, const std::string& key)
{
    auto found = cfg.PageData().find(key);
    return found == cfg.PageData().end() ? nullptr : std::any_cast<std::string>(&found->second);
}

} // namespace

void InstallScreenResultController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<InstallResultScreenView>(*this);
}

void InstallScreenResultController::Awake()
{
    InstallScreenBaseController::Awake();
    currentView = dynamic_cast<InstallResultScreenView*>(view);
    if (!currentView)
        throw std::logic_error("The install result page on " + Owner().Path() + " needs an install result view.");
}

void InstallScreenResultController::Init(const PageConfig& cfg)
{
    InstallScreenBaseController::Init(cfg);
    const std::string* where = OptionalData(cfg, "savedWhere");
    bool saved = where && !where->empty();
    if (auto* path = currentView->SavedWherePath())
        path->SetText(saved ? *where : std::string());
    auto show = [](platform::GameObject* object, bool shown) {
        if (object)
            object->SetActive(shown);
    };
    show(currentView->SavedWhere(), saved);
    show(currentView->SavedText(), saved);
    show(currentView->HandedOverText(), !saved);

    const std::string* needs = OptionalData(cfg, "alsoNeeds");
    bool needsMore = needs && !needs->empty();
    if (auto* label = currentView->AlsoNeedsNames())
        label->SetText(needsMore ? *needs : std::string());
    show(currentView->AlsoNeeds(), needsMore);
}

void InstallScreenResultController::Subscribe()
{
    InstallScreenBaseController::Subscribe();
    listeners.Add(currentView->BackToModsButton(), [this] { OnBackToModsButtonClick(); });
}

void InstallScreenResultController::OnBackToModsButtonClick()
{
    MODSHELF_ASSERT_UI_THREAD(GetEngine().UiThread());
    if (leavingToMenu)
        return;
    leavingToMenu = true;
    PlayClick();
    // Taken here, on the UI thread: the interstitial may report its end on an ad network's thread.
    platform::MainThreadDispatcher& dispatcher = GetEngine().Dispatcher();
    platform::Weak<const platform::Object> self(this);
    auto onFinish = [&dispatcher, self, this] { dispatcher.Enqueue([this] { StartJob(BackToModsJob()); }, self); };
    if (adsManager)
        adsManager->ShowAdmobInterstitial(std::move(onFinish));
    else
        onFinish();
}

platform::Job InstallScreenResultController::BackToModsJob()
{
    leavingToMenu = false;
    WindowsManager& windows = Windows();
    windows.HideInstallModScreen();
    windows.HideInstallModResultScreen();
    windows.ShowMainScreen();
    if (adsManager)
        adsManager->ShowBannerAd();
    co_await platform::Wait::NextFrame();
}

} // namespace CoreV2::UI::InstallScreen
