#pragma once

// One full-screen ad of the first network, kept for a format that sets its policy on top: the held ad, a count of
// loads (the completion of a load that a newer one replaced is dropped and its ad destroyed), the reloads after
// failures with LoadRetry's back-off (at most one waits; a load started meanwhile replaces it), and the held ad's
// full-screen events. The SDK answers loads and raises those events on its callback thread: the slot hands each to
// the UI thread through the SDK's next-frame executor, and passes an event on to its format only while the ad that
// raised it is still the one held. Everything else is UI-thread only. The waiting reload belongs to the slot, so it
// never runs after the slot is gone.

#include "app/ads/LoadRetry.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/FullScreenAd.h"
#include "platform/base/Object.h"
#include "platform/base/ThreadChecker.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class Scheduler;
}

namespace CoreV2::Ads {

class FullScreenAdSlot : public platform::Object {
public:
    // The wait before the next attempt after `attempt` failures in a row: 2 to the power of min(6, attempt) seconds.
    static double RetryDelay(int attempt) { return LoadRetry::Delay(attempt); }

    bool HasAd() const { return heldAd != nullptr; }
    // An ad is held and the network says it can be shown.
    bool CanShowAd() const { return heldAd && heldAd->CanShowAd(); }
    // Failures counted since the format last reset the back-off.
    int RetryAttempt() const { return retry.Attempt(); }

protected:
    FullScreenAdSlot() = default;

    // Cancels a waiting reload, drops the held ad and asks the network for an `Ad` of `unit`.
    template <class Ad>
    void Load(const std::string& unit, const platform::admob::AdRequest& request)
    {
        Ad::Load(unit, request, LoadCompletion(BeginLoad()));
    }
    // The held ad, as the kind the format loads.
    template <class Ad>
    Ad& HeldAs() const
    {
        assert(heldAd && "no ad is held");
        return static_cast<Ad&>(*heldAd);
    }
    // For work posted to a later frame, which must find out whether the ad is still the one held.
    std::weak_ptr<platform::admob::FullScreenAd> WeakAd() const { return heldAd; }
    bool Holds(const std::weak_ptr<platform::admob::FullScreenAd>& source) const;
    // Takes the listeners off the held ad, destroys it and forgets it.
    void Drop();

    // One failure more: Reload after the back-off delay.
    void RetryLoad(platform::Scheduler& jobs);
    // The failures are over: the count goes back to 0 and Reload runs at the next frame.
    void RestartLoad(platform::Scheduler& jobs);
    void ResetRetry() { retry.Reset(); }
    void CancelReload() { retry.Cancel(); }

private:
    // The format's own load, which a waiting reload runs.
    virtual void Reload() = 0;
    // A load filled: the ad is held and its events come through.
    virtual void OnAdLoaded() = 0;
    // A load came back without an ad; `error` is null when no error came either.
    virtual void OnLoadFailed(const platform::admob::LoadAdError* error) = 0;
    virtual void OnAdClosed() = 0;
    // `wasOnScreen`: the ad had begun to present itself before it failed.
    virtual void OnAdFailedToPresent(bool wasOnScreen, const std::string& message) = 0;

    std::uint64_t BeginLoad();
    platform::admob::AdLoadCallback<platform::admob::FullScreenAd> LoadCompletion(std::uint64_t load);
    void OnLoaded(std::uint64_t load, std::shared_ptr<platform::admob::FullScreenAd> loaded,
                  const platform::admob::LoadAdError* error);
    void Subscribe();
    // Hands `handler` to the UI thread, where it runs if the slot still holds `source`. Any thread.
    static void Forward(const platform::Weak<FullScreenAdSlot>& self,
                        const std::weak_ptr<platform::admob::FullScreenAd>& source,
                        std::function<void(FullScreenAdSlot&)> handler);
    void HandleClosed();
    void HandleFailed(const std::string& message);

    platform::ThreadChecker uiThread;
    std::shared_ptr<platform::admob::FullScreenAd> heldAd;
    std::uint64_t loads = 0;
    // The held ad has begun to present itself: if it fails now, it was on screen.
    bool opened = false;
    LoadRetry retry;
    platform::Event<>::ListenerId openedId = 0;
    platform::Event<>::ListenerId closedId = 0;
    platform::Event<const platform::admob::AdError&>::ListenerId failedId = 0;
};

} // namespace CoreV2::Ads
