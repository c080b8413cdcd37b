/*
 * Simulates a video and banner network whose outcomes come from a test profile. Calls change state
 * or add records, then queue their reports in delivery; DeliverDue hands out the reports that have
 * fallen due. A queued load has an apply step that settles the outcome and a callback that reports
 * it. A playing video lives in onScreen from Show until Finish or a failure clears it, and the
 * overlay's actions come back through OnAction. Banners keep separate state: the loaded placement,
 * the strip and the options of the latest show.
 */
#include "platform/ads/unity/UnityAdsStandIn.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <cassert>
#include <cmath>
#include <memory>

namespace platform::unityads {

namespace {

// Advertisement's calls are static, as the real SDK's are, so they reach the stand-in through this. UI thread only.
UnityAdsStandIn* current = nullptr;

constexpr const char* NotInitialized = "Unity Ads is not initialized.";

// Gives x from 0 at the left to 1 at the right and y from 0 at the bottom to 1 at the top, so
// TopRight is {1, 1}. BottomCenter is handled by the default.
Vec2 Anchor(BannerPosition position)
{
    switch (position) {
    case BannerPosition::TopLeft: return {0, 1};
    case BannerPosition::TopCenter: return {0.5f, 1};
    case BannerPosition::TopRight: return {1, 1};
    case BannerPosition::BottomLeft: return {0, 0};
    case BannerPosition::BottomRight: return {1, 0};
    case BannerPosition::Center: return {0.5f, 0.5f};
    default: return {0.5f, 0};
    }
}

// The second network's standard banner, 320 by 50 density-independent pixels.
constexpr Vec2 BannerUnits{320 * AdOverlay::UnitsPerDp, 50 * AdOverlay::UnitsPerDp};

// Rounds up, so 4.5 seconds left reads as 5 s given a tolerance under half a second. Taking the
// tolerance off first keeps a time just above a whole second from showing one too many.
std::string Countdown(double seconds)
{
    return "Video ends in " + std::to_string(static_cast<long>(std::ceil(seconds - CallbackDelivery::Tolerance))) +
           " s";
}

} // namespace

UnityAdsStandIn::UnityAdsStandIn(Engine& e, const AdsProfile& p, AdRecords& r, AdOverlay& o)
    : engine(e), profile(p), records(r), overlay(o), random(p.seed + 1)
{
    assert(!current && "one second-network stand-in at a time");
    current = this;
}

// The overlay must still exist here, because the strip is taken off it.
UnityAdsStandIn::~UnityAdsStandIn()
{
    current = nullptr;
    overlay.RemoveBanner(strip);
}

UnityAdsStandIn* UnityAdsStandIn::Current() { return current; }

double UnityAdsStandIn::Now() const { return Time::Realtime(); }

void UnityAdsStandIn::DeliverDue(double now)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // Runs before the countdown, so a video that one of these callbacks starts is also updated in
    // this pass.
    delivery.DeliverDue(now, CallbackThread::Ui);
    if (!onScreen || onScreen->ended)
        return;
    if (onScreen->endsAt <= now + CallbackDelivery::Tolerance) {
        // Only marks the end and fixes the text. The video stays up until an action closes it, and
        // Close then counts as completed.
        onScreen->ended = true;
        overlay.SetDetail("Video complete");
    } else {
        overlay.SetDetail(Countdown(onScreen->endsAt - now));
    }
}

bool UnityAdsStandIn::IsBannerVisible() const
{
    GameObject* banner = strip.Get();
    return banner && banner->ActiveSelf();
}

void UnityAdsStandIn::Initialize(const std::string& id, bool test, IUnityAdsInitializationListener* listener)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    ++initializeCount;
    // The first call fixes the game id, the test mode and the outcome. A repeated call changes
    // none of them but still gets its own report.
    if (init == InitState::NotStarted) {
        gameId = id;
        testMode = test;
        initSucceeds = profile.unityInitializes;
        init = InitState::Pending;
    }
    delivery.Post(
        Now(),
        [this] {
            // The state leaves Pending here, at delivery, and not when Initialize returns.
            init = initSucceeds ? InitState::Done : InitState::Failed;
            return true;
        },
        [this, listener] {
            if (!listener)
                return;
            if (initSucceeds)
                listener->OnInitializationComplete();
            else
                listener->OnInitializationFailed(UnityAdsInitializationError::InternalError,
                                                 "Unity Ads could not initialize on this test device.");
        });
}

void UnityAdsStandIn::Load(const std::string& placementId, IUnityAdsLoadListener* listener)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    records.AddRequest({AdFormat::UnityVideo, placementId, {}, Now()});
    // Video and banner loads draw from the same generator, so adding or reordering loads can
    // change what later ones get.
    const AdFormatProfile::Load behaviour = profile[AdFormat::UnityVideo].Draw(random);
    struct Outcome {
        std::optional<UnityAdsLoadError> error;
        std::string message;
    };
    // Shared by the two steps below: apply fills it in when the load falls due, and callback then
    // reads it.
    auto outcome = std::make_shared<Outcome>();
    auto apply = [this, placementId, behaviour, outcome] {
        records.LoadAnswered(placementId);
        // Checked when the load falls due, not when it was asked for. A load requested while
        // initialisation is pending can therefore still succeed, if its latency outlasts the wait.
        if (!IsInitialized()) {
            *outcome = {UnityAdsLoadError::InitializeFailed, NotInitialized};
        } else if (behaviour.behaviour == AdBehaviour::NoFill) {
            *outcome = {UnityAdsLoadError::NoFill, "No fill for placement " + placementId + "."};
        } else if (behaviour.behaviour == AdBehaviour::Error) {
            *outcome = {UnityAdsLoadError::InternalError, "Internal error."};
        } else {
            loaded.insert(placementId);
        }
        return true;
    };
    auto callback = [placementId, listener, outcome] {
        if (!listener)
            return;
        if (outcome->error)
            listener->OnUnityAdsFailedToLoad(placementId, *outcome->error, outcome->message);
        else
            listener->OnUnityAdsAdLoaded(placementId);
    };
    delivery.Post(Now() + behaviour.latency, std::move(apply), std::move(callback));
}

// Reports a failed show through the queue, so the listener is not called from inside Show or
// OnAction. There is no apply step, as no state is left to settle.
void UnityAdsStandIn::FailShow(const std::string& placementId, IUnityAdsShowListener* listener, UnityAdsShowError error,
                               std::string message)
{
    delivery.Post(Now(), nullptr, [placementId, listener, error, message = std::move(message)] {
        if (listener)
            listener->OnUnityAdsShowFailure(placementId, error, message);
    });
}

void UnityAdsStandIn::Show(const std::string& placementId, IUnityAdsShowListener* listener)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (!IsInitialized())
        return FailShow(placementId, listener, UnityAdsShowError::NotInitialized, NotInitialized);
    if (overlay.IsShowing())
        return FailShow(placementId, listener, UnityAdsShowError::AlreadyShowing, "An ad is already showing.");
    // Erasing uses up the load. The two checks above leave it in place, so a show refused because
    // another ad is up can be tried again without loading; a playback failure below costs the
    // load.
    if (!loaded.erase(placementId))
        return FailShow(placementId, listener, UnityAdsShowError::NotReady,
                        "Placement " + placementId + " is not ready.");
    if (profile[AdFormat::UnityVideo].behaviour == AdBehaviour::FailPresent)
        return FailShow(placementId, listener, UnityAdsShowError::VideoPlayerError,
                        "The test video could not be played.");

    // The end is stored as a time, so DeliverDue works out what is left: a 5 second video shown at
    // 100 ends at 105, and at 102 has 3 seconds to go.
    onScreen = Video{placementId, listener, Now() + profile.videoSeconds};
    overlay.Show(AdFormat::UnityVideo, "Test video: " + placementId, Countdown(profile.videoSeconds),
                 [this](AdAction action) { return OnAction(action); });
    delivery.Post(Now(), nullptr, [placementId, listener] {
        if (listener)
            listener->OnUnityAdsShowStart(placementId);
    });
}

// Returns true when the action had an effect, and false when no video is up or the action is
// ignored.
bool UnityAdsStandIn::OnAction(AdAction action)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (!onScreen)
        return false;
    switch (action) {
    case AdAction::Close:
        Finish(onScreen->ended ? UnityAdsShowCompletionState::Completed : UnityAdsShowCompletionState::Skipped);
        return true;
    case AdAction::Skip: Finish(UnityAdsShowCompletionState::Skipped); return true;
    case AdAction::Complete: Finish(UnityAdsShowCompletionState::Completed); return true;
    case AdAction::Unknown: Finish(UnityAdsShowCompletionState::Unknown); return true;
    case AdAction::Back:
        // The network's video player ignores the back key while it plays.
        return false;
    case AdAction::Reward:
        // Ends the video early but keeps it on screen, so a later Close reports Completed and
        // DeliverDue leaves the text alone.
        onScreen->ended = true;
        overlay.SetDetail("Video complete");
        return true;
    case AdAction::Fail: {
        // Taken out before the reset, because the failure report still needs the placement and the
        // listener.
        Video ended = std::move(*onScreen);
        onScreen.reset();
        overlay.Hide();
        FailShow(ended.placement, ended.listener, UnityAdsShowError::VideoPlayerError,
                 "The test video stopped playing.");
        return true;
    }
    }
    return false;
}

// Needs a video in onScreen, which OnAction has checked. The video is cleared before the report is
// queued, so the listener can start another show from its callback.
void UnityAdsStandIn::Finish(UnityAdsShowCompletionState state)
{
    Video ended = std::move(*onScreen);
    onScreen.reset();
    overlay.Hide();
    delivery.Post(Now(), nullptr, [ended, state] {
        if (ended.listener)
            ended.listener->OnUnityAdsShowComplete(ended.placement, state);
    });
}

void UnityAdsStandIn::SetMetaData(const MetaData& metaData)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    records.AddMetaData({metaData.Category(), metaData.Entries()});
}

void UnityAdsStandIn::SetBannerPosition(BannerPosition position)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // Remembered even without a strip, so one created later starts there; an existing strip moves
    // at once.
    bannerPosition = position;
    if (GameObject* banner = strip.Get())
        AdOverlay::PlaceBanner(*banner, Anchor(position), BannerUnits);
}

void UnityAdsStandIn::LoadBanner(const std::string& placementId, BannerLoadOptions options)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    records.AddRequest({AdFormat::UnityBanner, placementId, {}, Now()});
    const AdFormatProfile::Load behaviour = profile[AdFormat::UnityBanner].Draw(random);
    // Numbers the loads so that only the newest takes effect. If one load gets 1 and the next 2,
    // the first finds 1 != 2 when it falls due and leaves bannerPlacement alone.
    std::uint64_t generation = ++bannerLoadGeneration;
    // Stays empty on success. A failed load sets the message and keeps the placement loaded before
    // it.
    auto error = std::make_shared<std::optional<std::string>>();
    auto apply = [this, placementId, behaviour, generation, error] {
        if (generation != bannerLoadGeneration)
            return false;
        if (!IsInitialized())
            *error = NotInitialized;
        else if (behaviour.behaviour == AdBehaviour::NoFill)
            *error = "No fill for placement " + placementId + ".";
        else if (behaviour.behaviour == AdBehaviour::Error)
            *error = "Internal error.";
        else
            bannerPlacement = placementId;
        return true;
    };
    auto callback = [options = std::move(options), error] {
        if (*error) {
            if (options.errorCallback)
                options.errorCallback(**error);
        } else if (options.loadCallback) {
            options.loadCallback();
        }
    };
    delivery.Post(Now() + behaviour.latency, std::move(apply), std::move(callback));
}

void UnityAdsStandIn::ShowBanner(const std::string& placementId, BannerOptions options)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (bannerPlacement != placementId)
        return;
    // The strip is made once and then reused. Its click handler reads shownBanner at the time of
    // the click, so it uses the options of the latest show, not those of the show that created it.
    if (!strip.Get())
        strip = overlay.AddBanner("TestUnityBanner", "Test Unity banner", Anchor(bannerPosition), BannerUnits, [this] {
            if (shownBanner.clickCallback)
                delivery.Post(Now(), nullptr, shownBanner.clickCallback);
        });
    if (GameObject* banner = strip.Get())
        banner->SetActive(true);
    bannerShown = true;
    shownBanner = std::move(options);
    if (shownBanner.showCallback)
        delivery.Post(Now(), nullptr, shownBanner.showCallback);
}

void UnityAdsStandIn::HideBanner(bool destroy)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // Done before the early return below, so a banner that is loaded but not shown is dropped too.
    if (destroy)
        bannerPlacement.reset();
    // Hiding twice queues one hideCallback, since the first call clears bannerShown.
    if (!bannerShown)
        return;
    bannerShown = false;
    if (GameObject* banner = strip.Get())
        banner->SetActive(false);
    if (shownBanner.hideCallback)
        delivery.Post(Now(), nullptr, shownBanner.hideCallback);
}

} // namespace platform::unityads
