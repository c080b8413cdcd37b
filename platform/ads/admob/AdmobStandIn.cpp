/*
 * Answers ad requests in virtual time: a load, show or close posts its outcome to a delivery
 * queue, and DeliverDue runs what has come due. Full-screen ads and banner pages share the one
 * onScreen slot, and the overlay reports the user's actions on it to OnAction. Events tied to a
 * shown ad or a banner carry a check, run just before delivery, that drops them when their subject
 * has gone.
 */
#include "platform/ads/admob/AdmobStandIn.h"

#include "platform/ads/admob/BannerView.h"
#include "platform/base/Time.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

#include <atomic>
#include <cassert>
#include <cmath>

namespace platform::admob {

namespace {

// The SDK's calls are static, as the real SDK's are, so they reach the stand-in through this. Atomic because the
// executor is posted to from any thread.
std::atomic<AdmobStandIn*> current{nullptr};
// Banner ids are never reused, not even by a later stand-in, so a view that outlived its stand-in matches nothing.
std::uint64_t lastBannerId = 0;

constexpr const char* AdapterClass = "com.google.ads.mediation.admob.AdMobAdapter";

constexpr int InternalError = 0;
constexpr int NoFill = 3;
constexpr int AdReused = 1;

// LoadFullScreen builds response ids from these words; a format without a case of its own reads as
// "appopen".
std::string_view FormatWord(AdFormat format)
{
    switch (format) {
    case AdFormat::AdmobBanner: return "banner";
    case AdFormat::AdmobInterstitial: return "interstitial";
    case AdFormat::AdmobRewarded: return "rewarded";
    default: return "appopen";
    }
}

std::string Title(AdFormat format)
{
    switch (format) {
    case AdFormat::AdmobInterstitial: return "Test interstitial";
    case AdFormat::AdmobRewarded: return "Test rewarded video";
    case AdFormat::AdmobAppOpen: return "Test app-open ad";
    default: return "Test banner page";
    }
}

Reward TestReward() { return {"coins", 10}; }

std::string Countdown(double seconds)
{
    // Rounds up, so 4.2 seconds left reads "5 s". Taking the tolerance off first keeps a rounding
    // error such as 3.0000000001 from showing as 4.
    return "Reward in " + std::to_string(static_cast<long>(std::ceil(seconds - CallbackDelivery::Tolerance))) + " s";
}

// Fractions of the screen's width and height, with y = 1 at the top; Bottom takes the default
// case.
Vec2 Anchor(AdPosition position)
{
    switch (position) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: return {0.5f, 0.5f};
    default: return {0.5f, 0};
    }
}

} // namespace

// The seed is read once, here, whereas the profile is kept by reference, so its other values are
// read anew at each use.
AdmobStandIn::AdmobStandIn(Engine& e, const AdsProfile& p, AdRecords& r, AdOverlay& o)
    : engine(e), profile(p), records(r), overlay(o), random(p.seed)
{
    [[maybe_unused]] AdmobStandIn* before = current.exchange(this);
    assert(!before && "one first-network stand-in at a time");
}

AdmobStandIn::~AdmobStandIn()
{
    // Callbacks still racing on the free-running thread reach this stand-in's state: they end first.
    delivery.WaitForCallbacks();
    current.store(nullptr);
    // Views that outlive the stand-in must not reach back into it.
    for (auto& [id, banner] : banners)
        overlay.RemoveBanner(banner.strip);
}

AdmobStandIn* AdmobStandIn::Current() { return current.load(); }

double AdmobStandIn::Now() const { return Time::Realtime(); }

void AdmobStandIn::Post(double due, std::function<bool()> apply, std::function<void()> callback)
{
    delivery.Post(due, std::move(apply), std::move(callback));
}

void AdmobStandIn::DeliverDue(double now)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    delivery.DeliverDue(now, profile.admobThread);
    // Runs after the deliveries, so a reward earned in this call keeps its "Reward earned" text
    // instead of being overwritten by a countdown.
    if (onScreen && onScreen->format == AdFormat::AdmobRewarded && !onScreen->rewarded)
        overlay.SetDetail(Countdown(onScreen->rewardAt - now));
}

Event<AppState>& AdmobStandIn::AppStateChanged()
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    return appStateChanged;
}

void AdmobStandIn::NotifyAppState(AppState state)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    Post(Now(), nullptr, [this, state] { appStateChanged.Invoke(state); });
}

size_t AdmobStandIn::VisibleBannerCount() const
{
    size_t count = 0;
    for (auto& [id, banner] : banners) {
        GameObject* strip = banner.strip.Get();
        count += strip && strip->ActiveSelf() ? 1 : 0;
    }
    return count;
}

void AdmobStandIn::Initialize(std::function<void(const InitializationStatus&)> onComplete)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    ++initializeCount;
    // Even an immediate completion goes through the queue, so the app hears of it from DeliverDue
    // and not inside its own call.
    Post(Now(), nullptr, [done = std::move(onComplete)] {
        if (done)
            done(InitializationStatus({{AdapterClass, {AdapterState::Ready, "Ready", 0}}}));
    });
}

// Draws the outcome when the load is asked for, so a profile change made while it is under way
// does not alter it. The ad itself is made when the answer falls due, on the UI thread, by the
// `make` function of the ad's type.
void AdmobStandIn::LoadFullScreen(AdFormat format, const std::string& unit, const AdRequest& request, MakeAd make,
                                  LoadDone done)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    records.AddRequest({format, unit, request.Extras(), Now()});
    const AdFormatProfile::Load behaviour = profile[format].Draw(random);
    struct Outcome {
        std::shared_ptr<FullScreenAd> ad;
        std::optional<LoadAdError> error;
    };
    // Shared by the two closures below: the first fills it in on the UI thread, and the second
    // passes it to the app on the callback thread.
    auto outcome = std::make_shared<Outcome>();
    auto apply = [this, format, unit, behaviour, outcome, make = std::move(make)] {
        records.LoadAnswered(unit);
        switch (behaviour.behaviour) {
        // An ad meant to fail at presenting still loads normally; Present makes it fail.
        case AdBehaviour::Fill:
        case AdBehaviour::FailPresent: {
            // Counted per format from 1, so the third rewarded ad served gets the id
            // "test-rewarded-3".
            int served = ++responsesServed[static_cast<size_t>(format)];
            std::string id = "test-" + std::string(FormatWord(format)) + "-" + std::to_string(served);
            outcome->ad = make(FullScreenAd::Key{}, ResponseInfo(std::move(id), AdapterClass));
            break;
        }
        case AdBehaviour::NoFill: outcome->error = LoadAdError(NoFill, "No fill."); break;
        case AdBehaviour::Error: outcome->error = LoadAdError(InternalError, "Internal error."); break;
        // Leaves both fields empty, so the app's callback receives neither an ad nor an error.
        case AdBehaviour::Null: break;
        }
        return true;
    };
    Post(Now() + behaviour.latency, std::move(apply), [outcome, done = std::move(done)] {
        if (done)
            done(outcome->ad, outcome->error);
    });
}

// Shows the ad or posts a failure event; on a destroyed ad it only logs. Only a successful show
// sets `presented`, so an ad refused because another was on screen can be shown later.
void AdmobStandIn::Present(FullScreenAd& ad, std::function<void(Reward)> onReward)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (ad.destroyed) {
        Log::Warning("Mobile ads: Show was called on a destroyed ad; nothing is shown.");
        return;
    }
    std::shared_ptr<FullScreenAd> self = ad.shared_from_this();
    if (ad.presented)
        return FailToPresent(self, AdError(AdReused, "The ad has already been shown."));
    if (overlay.IsShowing())
        return FailToPresent(self, AdError(InternalError, "Another full-screen ad is already showing."));
    // Reads the profile as it is at the show, not as it was at the load, and draws nothing from
    // the rates.
    if (profile[ad.format].behaviour == AdBehaviour::FailPresent)
        return FailToPresent(self, AdError(InternalError, "Internal error: the test ad failed to present."));

    ad.presented = true;
    Presentation shown{++lastPresentationId, ad.format, self, 0, std::move(onReward), 0, false};
    std::string detail;
    if (ad.format == AdFormat::AdmobRewarded) {
        // With rewardSeconds at 5, an ad shown at 12.0 pays out at 17.0.
        shown.rewardAt = Now() + profile.rewardSeconds;
        detail = Countdown(profile.rewardSeconds);
        // The countdown's end pays out, unless the ad has gone or paid out by then.
        Post(
            shown.rewardAt,
            [this, id = shown.id] {
                // Comparing ids keeps an old countdown from paying for a later showing: if showing
                // 1 is closed early and showing 2 is up when its time comes, 1 does not match 2
                // and the reward is dropped.
                if (!onScreen || onScreen->id != id || onScreen->rewarded)
                    return false;
                MarkRewarded();
                return true;
            },
            [callback = shown.onReward] {
                if (callback)
                    callback(TestReward());
            });
    }
    // Moved only now, after the countdown has copied the id and the reward callback out of it. It
    // is filled before the overlay shows, since OnAction refuses everything while the slot is
    // empty.
    onScreen = std::move(shown);
    overlay.Show(ad.format, Title(ad.format), std::move(detail), [this](AdAction action) { return OnAction(action); });
    std::weak_ptr<FullScreenAd> weak = self;
    Post(
        Now(),
        [weak] {
            // The posted callback holds the ad itself, which therefore lives until delivery even
            // if the app lets go of it; a destroy in the meantime is what cancels the event.
            auto held = weak.lock();
            return held && !held->destroyed;
        },
        [self] { self->OnAdFullScreenContentOpened.Invoke(); });
}

void AdmobStandIn::MarkRewarded()
{
    // Needs a presentation on screen. The flag stops DeliverDue from redrawing the countdown and
    // makes the pending countdown delivery drop itself, so one showing pays at most once.
    onScreen->rewarded = true;
    overlay.SetDetail("Reward earned");
}

// Returns whether the action applied to what is on screen; false means that nothing changed.
bool AdmobStandIn::OnAction(AdAction action)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (!onScreen)
        return false;
    const bool rewarded = onScreen->format == AdFormat::AdmobRewarded;
    const bool page = onScreen->format == AdFormat::AdmobBanner;
    // Pays ahead of the countdown, and does nothing if the reward has already been earned.
    auto payOut = [this] {
        if (onScreen->rewarded)
            return;
        MarkRewarded();
        std::weak_ptr<FullScreenAd> ad = onScreen->ad;
        Post(
            Now(),
            [ad] {
                auto held = ad.lock();
                return held && !held->destroyed;
            },
            [callback = onScreen->onReward] {
                if (callback)
                    callback(TestReward());
            });
    };
    switch (action) {
    case AdAction::Close:
    case AdAction::Skip:
    // The back key closes any of the network's ads, a rewarded one early, without its reward.
    case AdAction::Back: EndPresentation(true); return true;
    // Completing a rewarded ad 2 seconds into a 5-second countdown still pays. The reward is
    // posted before the presentation ends, so it reaches the app ahead of the closed event.
    case AdAction::Complete:
        if (rewarded)
            payOut();
        EndPresentation(true);
        return true;
    case AdAction::Reward:
        if (!rewarded)
            return false;
        payOut();
        return true;
    case AdAction::Fail:
        // Without this test a banner page would simply close, because EndPresentation looks at
        // bannerId before `closed`.
        if (page)
            return false;
        EndPresentation(false);
        return true;
    case AdAction::Unknown: return false;
    }
    return false;
}

// Needs a presentation on screen. It is moved out and the slot emptied first, so the event posted
// below works from the local copy and a new ad can be shown before that event is delivered.
void AdmobStandIn::EndPresentation(bool closed)
{
    Presentation ended = std::move(*onScreen);
    onScreen.reset();
    overlay.Hide();
    // Banner ids start at 1, so 0 means a full-screen ad. The lookup by at() finds its entry
    // because DestroyBanner empties the slot when it removes the banner whose page is open.
    if (ended.bannerId) {
        Post(
            Now(), [this, id = ended.bannerId] { return banners.count(id) > 0; },
            [view = banners.at(ended.bannerId).view] { view->OnAdFullScreenContentClosed.Invoke(); });
        return;
    }
    if (!closed)
        return FailToPresent(ended.ad, AdError(InternalError, "Internal error: the test ad stopped presenting."));
    std::weak_ptr<FullScreenAd> weak = ended.ad;
    Post(
        Now(),
        [weak] {
            auto held = weak.lock();
            return held && !held->destroyed;
        },
        [ad = ended.ad] { ad->OnAdFullScreenContentClosed.Invoke(); });
}

// Posts the failure rather than raising it inside the caller, so an app that calls Show hears of
// it at a later delivery.
void AdmobStandIn::FailToPresent(const std::shared_ptr<FullScreenAd>& ad, AdError error)
{
    std::weak_ptr<FullScreenAd> weak = ad;
    Post(
        Now(),
        [weak] {
            auto held = weak.lock();
            return held && !held->destroyed;
        },
        [ad, error = std::move(error)] { ad->OnAdFullScreenContentFailed.Invoke(error); });
}

void AdmobStandIn::DestroyAd(FullScreenAd& ad)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // Cancels the opened, closed and failed events still queued for this ad, as their checks read
    // the flag.
    ad.destroyed = true;
    if (onScreen && onScreen->ad.get() == &ad) {
        // Takes the ad off the screen without posting a closed event. Emptying the slot also
        // cancels a running reward countdown.
        onScreen.reset();
        overlay.Hide();
    }
}

std::uint64_t AdmobStandIn::AddBanner(BannerView& view, std::string unit, AdSize size, AdPosition position)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    std::uint64_t id = ++platform::admob::lastBannerId;
    Vec2 units{static_cast<float>(size.width) * AdOverlay::UnitsPerDp,
               static_cast<float>(size.height) * AdOverlay::UnitsPerDp};
    // The tap handler holds the id instead of a pointer, so a tap after the banner has gone finds
    // no entry and does nothing.
    Weak<GameObject> strip =
        overlay.AddBanner("TestBanner", "Test banner", Anchor(position), units, [this, id] { OpenBannerPage(id); });
    banners.emplace(id, Banner{&view, std::move(unit), size, position, strip});
    return id;
}

void AdmobStandIn::LoadBanner(std::uint64_t id, const AdRequest& request)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    auto found = banners.find(id);
    if (found == banners.end())
        return;
    Banner& banner = found->second;
    records.AddRequest({AdFormat::AdmobBanner, banner.unit, request.Extras(), Now()});
    const AdFormatProfile::Load behaviour = profile[AdFormat::AdmobBanner].Draw(random);
    // Only the newest load may answer. If a second load starts before the first is due, the count
    // goes from 1 to 2, and the first answer, still carrying 1, is dropped along with its
    // callback.
    std::uint64_t generation = ++banner.loadGeneration;
    const bool fills = behaviour.behaviour == AdBehaviour::Fill || behaviour.behaviour == AdBehaviour::FailPresent;
    auto apply = [this, id, generation, fills] {
        auto slot = banners.find(id);
        if (slot == banners.end() || slot->second.loadGeneration != generation)
            return false;
        // A failed load leaves the flag alone, so a banner filled earlier stays visible when its
        // refresh fails.
        if (fills)
            slot->second.loaded = true;
        UpdateStrip(slot->second);
        return true;
    };
    // The view has one event for success and one for failure, so a Null outcome is reported as an
    // internal error here.
    auto callback = [view = banner.view, fills, nofill = behaviour.behaviour == AdBehaviour::NoFill] {
        if (fills)
            view->OnBannerAdLoaded.Invoke();
        else
            view->OnBannerAdLoadFailed.Invoke(nofill ? LoadAdError(NoFill, "No fill.")
                                                     : LoadAdError(InternalError, "Internal error."));
    };
    Post(Now() + behaviour.latency, std::move(apply), std::move(callback));
}

void AdmobStandIn::SetBannerHidden(std::uint64_t id, bool hidden)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    auto found = banners.find(id);
    if (found == banners.end())
        return;
    // Remembered even before anything has loaded, so an ad that arrives while the banner is hidden
    // stays out of sight until it is shown again.
    found->second.hidden = hidden;
    UpdateStrip(found->second);
}

void AdmobStandIn::DestroyBanner(std::uint64_t id)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    auto found = banners.find(id);
    if (found == banners.end())
        return;
    overlay.RemoveBanner(found->second.strip);
    // With the entry gone, load answers and page-closed events still queued for this id are
    // dropped by their checks.
    banners.erase(found);
    if (onScreen && onScreen->bannerId == id) {
        onScreen.reset();
        overlay.Hide();
    }
}

void AdmobStandIn::UpdateStrip(const Banner& banner) const
{
    // The strip may already have gone, in which case there is nothing to update.
    if (GameObject* strip = banner.strip.Get())
        strip->SetActive(banner.loaded && !banner.hidden);
}

void AdmobStandIn::OpenBannerPage(std::uint64_t id)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    if (overlay.IsShowing() || !banners.count(id))
        return;
    // Carries the banner's id and no ad, which is how EndPresentation knows to raise the closed
    // event on the view.
    onScreen = Presentation{++lastPresentationId, AdFormat::AdmobBanner, nullptr, id, nullptr, 0, false};
    overlay.Show(AdFormat::AdmobBanner, Title(AdFormat::AdmobBanner), "",
                 [this](AdAction action) { return OnAction(action); });
}

} // namespace platform::admob
