#include "app/ui/screens/InstallScreen/InstallScreenResultController.h"

#include "app/ads/AdsManager.h"
#include "app/ui/screens/InstallScreen/InstallScreenViewBase.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/dispatch/MainThreadDispatcher.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalizedLabel.h"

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
    const std::string* needs = OptionalData(cfg, "alsoNeeds");
    bool needsMore = needs && !needs->empty();
    if (auto* label = currentView->AlsoNeedsNames())
        label->SetText(needsMore ? *needs : std::string());
    const std::string* code = OptionalData(cfg, "failure");
    std::optional<InstallFailure> failure = code ? InstallFailureOfCode(*code) : std::nullopt;
    if (code && !failure)
        platform::Log::Warning("The install result page does not know the failure \"" + *code +
                               "\"; it shows one of a save.");
    ShowOutcome(code ? failure.value_or(InstallFailure::NotSaved) : std::optional<InstallFailure>(), saved, needsMore);
}

void InstallScreenResultController::ShowFailure(InstallFailure failure) { ShowOutcome(failure, false, false); }

void InstallScreenResultController::ShowOutcome(std::optional<InstallFailure> failure, bool saved, bool needsMore)
{
    struct Texts {
        InstallFailure failure;
        const char* heading;
        const char* whatToTry;
    };
    static constexpr Texts FailureTexts[] = {
        {InstallFailure::NotSaved, "result_failed_save_title", "result_failed_save_text"},
        {InstallFailure::Damaged, "result_failed_damaged_title", "result_failed_damaged_text"},
        {InstallFailure::NotOpened, "result_failed_open_title", "result_failed_open_text"},
    };
    const Texts* texts = nullptr;
    for (const Texts& each : FailureTexts) {
        if (failure && each.failure == *failure)
            texts = &each;
    }
    auto show = [](platform::GameObject* object, bool shown) {
        if (object)
            object->SetActive(shown);
    };
    auto setKey = [](platform::LocalizedLabel* label, const char* key) {
        if (label)
            label->SetKey(key);
    };
    // A saved file has not reached the game yet: the page says "Saved", as the list's badge does.
    setKey(currentView->Title(), texts   ? "title_install_failed"
                                 : saved ? "title_install_saved"
                                         : "title_install_result");
    setKey(currentView->Heading(), texts ? texts->heading : "result_title");
    if (texts)
        setKey(currentView->FailedText(), texts->whatToTry);
    show(currentView->Badge(), !texts);
    show(currentView->FailedBadge(), texts != nullptr);
    show(currentView->FailedText() ? &currentView->FailedText()->Owner() : nullptr, texts != nullptr);
    show(currentView->SavedWhere(), !texts && saved);
    show(currentView->SavedText(), !texts && saved);
    show(currentView->HandedOverText(), !texts && !saved);
    show(currentView->AlsoNeeds(), !texts && needsMore);
    // Nobody is asked to rate an install that failed.
    show(currentView->RateUsButton() ? &currentView->RateUsButton()->Owner() : nullptr, !texts);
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
    // The interstitial may report its end on an ad network's thread.
    std::function<void()> onFinish =
        GetEngine().Dispatcher().OnUiThreadWhileAlive(*this, [this] { StartJob(BackToModsJob()); });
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
