#pragma once

// The behaviour side of a screen and the page the windows manager initialises. It binds to the view on its own
// object when created, subscribes to the view's widgets while the object is active (Subscribe on enable,
// Unsubscribe on disable, so every activation adds exactly one listener per widget), and goes back one page at the
// end of a frame. Going back is asked for on the UI thread and handed over through the main-thread dispatcher, so the
// interstitial before it may end on any thread; once asked for, further requests are ignored until it has run, so a
// second tap never pops a second page.
// The windows manager hands each back key press to the screen on top (OnBackKey), once.
// UI thread only, except HandOverGoBack's callback.

#include "app/ui/windows/IBasePage.h"
#include "platform/jobs/Job.h"
#include "platform/runtime/Component.h"

#include <functional>

class WindowsManager;

namespace CoreV2::Core {
class SoundsManager;
}
namespace CoreV2::Ads {
class AdsManager;
}

namespace CoreV2::UI {

class BaseScreenView;

class BaseScreenController : public platform::Component, public IBasePage {
public:
    void Visit(platform::Fields& f) override;

    void Init(const PageConfig& cfg) override;
    // Shows the banner when the view wants one, else hides it.
    void CheckBanner();
    void GoBack();
    // What the back key does while this screen is on top: by default nothing. A page overrides it with its own way
    // out, exactly as a tap on that control would act.
    virtual void OnBackKey();

protected:
    void Awake() override;

    virtual void Enabled();
    virtual void Disabled();
    virtual void Subscribe();
    virtual void Unsubscribe();
    virtual platform::Job GoBackJob();

    // Starts going back unless it is already under way: false, and nothing happens, for a request made before the
    // previous one has run.
    [[nodiscard]] bool BeginGoingBack();
    // The way out of a page: a click, a paced interstitial, then back one page at the end of a frame once the ad
    // has closed (or at once when none shows); ignored while the page is already going back.
    void GoBackAfterInterstitial();
    // A callback that any thread may call: it hands GoBackJob to the UI thread, where it runs while this page lives.
    [[nodiscard]] std::function<void()> HandOverGoBack();

    // The click of every button handler; silent when no sound manager was injected.
    void PlayClick() const;
    // The injected windows manager; throws, naming the page, when the scene bound none.
    WindowsManager& Windows() const;

    BaseScreenView* view = nullptr;
    WindowsManager* windowsManager = nullptr;
    Core::SoundsManager* soundsManager = nullptr;
    Ads::AdsManager* adsManager = nullptr;

private:
    void OnEnable() final;
    void OnDisable() final;

    bool goingBack = false;
};

} // namespace CoreV2::UI
