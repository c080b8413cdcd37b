#pragma once

// What shows at launch, above the pages. Its timer adds up frame times: from 1 s on it has the windows manager open
// the main menu beneath it; at twice the ads manager's popup delay it stops its pulsing images where they stand,
// deactivates its own object for good and asks for the banner. At that hand-over, while no consent choice is stored,
// the consent page opens in the menu's place and the menu comes back once the user accepts. While it shows, the first app-open ad that loads is
// shown; once loading has ended no app-open ad is shown on its account. UI thread only.

#include "app/ui/windows/BaseScreenController.h"
#include "platform/base/Event.h"
#include "platform/jobs/Job.h"
#include "platform/jobs/Scheduler.h"
#include "platform/tween/TweenHandle.h"

#include <array>
#include <optional>

namespace CoreV2::UI::LoadingScreen {

class LoadingScreenView;

class LoadingScreenController : public BaseScreenController {
public:
    void Visit(platform::Fields& f) override;
    void CheckNeeds(const platform::Needs& need) const override;
    static constexpr float MenuTime = 1.0f;
    static constexpr float FadeSeconds = 1.5f;
    static constexpr float FadeStagger = 0.5f;

protected:
    void Awake() override;
    void Start() override;

private:
    void BeginLoading();
    platform::Job TimerJob();
    platform::Job AnimationJob();
    void StopAnimations();
    void OnOpenAdLoaded();
    void StopListeningForOpenAd();
    void AskForConsent();

    LoadingScreenView* currentView = nullptr;
    float currentTime = 0;
    float targetTime = 0;
    platform::JobHandle timerJob;
    // Held so that loading which ends before the last image has started also ends the staggered starts.
    platform::JobHandle animationJob;
    std::array<platform::TweenHandle, 3> loadingAnims;
    bool isShown = false;
    std::optional<platform::Event<>::ListenerId> openAdListener;
};

} // namespace CoreV2::UI::LoadingScreen
