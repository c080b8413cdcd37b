#include "app/ui/screens/LoadingScreen/LoadingScreenController.h"

#include "app/ads/AdsManager.h"
#include "app/ui/screens/LoadingScreen/LoadingScreenView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/base/Time.h"
#include "platform/log/Log.h"
#include "platform/runtime/Fields.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/Needs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

#include <stdexcept>

namespace CoreV2::UI::LoadingScreen {

static_assert(LoadingScreenController::MenuTime <= 2 * Ads::AdsManager::MinPopupDelay,
              "the main menu must open before loading ends, at twice the shortest popup delay");

void LoadingScreenController::Visit(platform::Fields& f)
{
    BaseScreenController::Visit(f);
    // Unlike other screens, the loading screen cannot run without these two.
    f.InjectRequired("windowsManager", windowsManager);
    f.InjectRequired("adsManager", adsManager);
}

void LoadingScreenController::CheckNeeds(const platform::Needs& need) const
{
    need.OnSameObject<LoadingScreenView>(*this);
}

void LoadingScreenController::Awake()
{
    BaseScreenController::Awake();
    currentView = dynamic_cast<LoadingScreenView*>(view);
    if (!currentView || currentView->ProgressImages().size() < loadingAnims.size())
        throw std::logic_error("The loading screen on " + Owner().Path() +
                               " needs a loading screen view with at least three progress images.");
    for (size_t i = 0; i < loadingAnims.size(); ++i) {
        if (!currentView->ProgressImages()[i])
            throw std::logic_error("The loading screen on " + Owner().Path() + " has no progress image " +
                                   std::to_string(i) + ".");
    }
}

void LoadingScreenController::Start()
{
    // NOTE: start-up trace tag: launch_timeline.script matches it to see the loading screen's first frame.
    platform::Log::Warning("ST");
    BeginLoading();
}

void LoadingScreenController::BeginLoading()
{
    if (!windowsManager || !adsManager)
        throw std::logic_error("The loading screen needs the injected windows manager and ads manager.");
    targetTime = adsManager->PopupDelay() * 2;
    openAdListener = adsManager->OnOpenAdLoadedOnStart.AddListener([this] { OnOpenAdLoaded(); });
    timerJob = StartJob(TimerJob());
    animationJob = StartJob(AnimationJob());
}

platform::Job LoadingScreenController::AnimationJob()
{
    for (size_t i = 0; i < loadingAnims.size(); ++i) {
        loadingAnims[i] = platform::Tween::FadeAlpha(*currentView->ProgressImages()[i], 0, FadeSeconds).SetLoops(-1);
        co_await platform::Wait::Seconds(FadeStagger);
    }
}

platform::Job LoadingScreenController::TimerJob()
{
    // NOTE: start-up trace tag: launch_timeline.script matches it to see the timer start in that same frame.
    platform::Log::Warning("TC");
    while (currentTime < targetTime) {
        currentTime += platform::Time::DeltaTime();
        if (currentTime >= MenuTime && !isShown) {
            windowsManager->ShowMainScreen();
            isShown = true;
        }
        co_await platform::Wait::NextFrame();
    }
    StopAnimations();
    StopListeningForOpenAd();
    // NOTE: start-up trace tag for the end of loading: most scenarios and scripts/walk.script match it before the menu.
    platform::Log::Warning("TMM");
    if (adsManager->NeedShowConsent())
        AskForConsent();
    Owner().SetActive(false);
    adsManager->ShowBannerAd();
}

void LoadingScreenController::StopAnimations()
{
    animationJob.Stop();
    for (auto& anim : loadingAnims)
        anim.Kill();
}

void LoadingScreenController::AskForConsent()
{
    // The consent page hides the page it opens over, and hiding it reveals nothing: bring that page back.
    const auto& stack = windowsManager->PagesStack();
    platform::Weak<platform::GameObject> beneath(stack.empty() ? nullptr : windowsManager->OpenedPage(stack.back()));
    windowsManager->ShowConsentPage([beneath] {
        if (auto* page = beneath.Get())
            page->SetActive(true);
    });
}

void LoadingScreenController::OnOpenAdLoaded()
{
    // The ads manager raises the event on the UI thread.
    StopListeningForOpenAd();
    adsManager->ShowAppOpenAd();
}

void LoadingScreenController::StopListeningForOpenAd()
{
    if (openAdListener)
        adsManager->OnOpenAdLoadedOnStart.RemoveListener(*openAdListener);
    openAdListener.reset();
}

} // namespace CoreV2::UI::LoadingScreen
