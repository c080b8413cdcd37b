#pragma once

// Asks the user to watch a rewarded ad before an install. Both buttons close the popup first (running "onCancel"
// when the opener gave one); yes then starts a rewarded ad, whose end, or the lack of any ad, runs "onOk"; an ad
// closed before its reward runs nothing but a message that says so over the page beneath. Each
// Init replaces both callbacks. The controller outlives the popup's closing, so the ad's outcome still reaches it;
// that outcome may arrive on an ad network's thread, where it only runs the "onOk" it was started with. UI thread otherwise.

#include "app/ui/windows/BaseScreenController.h"
#include "app/ui/windows/PageConfig.h"
#include "app/ui/windows/Subscriptions.h"

#include <string_view>

namespace CoreV2::UI::WatchAdScreen {

class WatchAdScreenView;

class WatchAdScreenController : public BaseScreenController {
public:
    // The message shown when the ad was closed before its end, so the add-on stays locked.
    static constexpr std::string_view WatchWholeVideoKey = "msg_watch_whole_video";

    void Init(const PageConfig& cfg) override;
    void OnYesButtonClick();
    void OnNoButtonClick();
    // The back key declines, as the no button does.
    void OnBackKey() override;

protected:
    void CheckNeeds(const platform::Needs& need) const override;
    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;

private:
    static void ShowRewardedAdsCallback(const PageConfig::Callback& onOk);

    WatchAdScreenView* currentView = nullptr;
    PageConfig::Callback onOkCallback;
    PageConfig::Callback onCancelCallback;
    Subscriptions listeners;
};

} // namespace CoreV2::UI::WatchAdScreen
