#include "app/ui/screens/WatchAdScreen/WatchAdScreenController.h"

#include "app/ads/AdsManager.h"
#include "app/ui/screens/WatchAdScreen/WatchAdScreenView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"

#include <stdexcept>
#include <string>

namespace CoreV2::UI::WatchAdScreen {

void WatchAdScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<WatchAdScreenView>(*this);
}

void WatchAdScreenController::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<WatchAdScreenView*>(view);
    if (!currentView)
        throw std::logic_error("The watch-ad popup on " + Owner().Path() +
                               " needs a watch-ad view on the same object.");
}

void WatchAdScreenController::Subscribe()
{
    BaseScreenController::Subscribe();
    listeners.Add(currentView->YesButton(), [this] { OnYesButtonClick(); });
    listeners.Add(currentView->NoButton(), [this] { OnNoButtonClick(); });
    listeners.Add(currentView->BackdropButton(), [this] { OnNoButtonClick(); });
}

void WatchAdScreenController::Unsubscribe()
{
    listeners.RemoveAll();
    BaseScreenController::Unsubscribe();
}

void WatchAdScreenController::Init(const PageConfig& cfg)
{
    BaseScreenController::Init(cfg);
    auto callback = [&cfg](const char* key) {
        auto found = cfg.CallbackData().find(key);
        return found == cfg.CallbackData().end() ? PageConfig::Callback{} : found->second;
    };
    onOkCallback = callback("onOk");
    onCancelCallback = callback("onCancel");
}

void WatchAdScreenController::OnNoButtonClick()
{
    if (onCancelCallback)
        onCancelCallback();
    PlayClick();
    GoBack();
}

void WatchAdScreenController::OnBackKey() { OnNoButtonClick(); }

void WatchAdScreenController::OnYesButtonClick()
{
    OnNoButtonClick();
    // The outcome may come on an ad network's thread: it gets its own copy of the continuation, never this
    // page's field, which a later Init replaces on the UI thread.
    auto onResult = [ok = onOkCallback] { ShowRewardedAdsCallback(ok); };
    // An ad closed before its end unlocks nothing: the page beneath says why, rather than nothing happening.
    auto onSkipped = [self = platform::Weak<WatchAdScreenController>(this)] {
        if (WatchAdScreenController* page = self.Get())
            page->Windows().ShowUniversalMessage(std::string(WatchWholeVideoKey));
    };
    if (adsManager)
        adsManager->ShowRewardedAdsCombined(onResult, onResult, onSkipped);
    else
        onResult();
}

void WatchAdScreenController::ShowRewardedAdsCallback(const PageConfig::Callback& onOk)
{
    if (onOk)
        onOk();
}

} // namespace CoreV2::UI::WatchAdScreen
