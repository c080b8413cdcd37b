/*
 * Owns at most one full-screen ad and carries its SDK events to the derived policy on the UI
 * thread. BeginLoad clears the slot and numbers the load; LoadCompletion brings the result over,
 * and OnLoaded either rejects it as outdated, reports failure or stores and subscribes to the ad.
 * Later events pass through Forward, which checks that their ad is still the one held. What
 * happens next is the policy's choice, through OnAdClosed, OnAdFailedToPresent and the two reload
 * calls.
 */
#include "app/ads/FullScreenAdSlot.h"

#include "platform/ads/admob/MobileAdsEventExecutor.h"

#include <optional>
#include <utility>

namespace CoreV2::Ads {

using platform::admob::FullScreenAd;
using platform::admob::LoadAdError;
using platform::admob::MobileAdsEventExecutor;

bool FullScreenAdSlot::Holds(const std::weak_ptr<FullScreenAd>& source) const
{
    // The first test is needed: with an empty slot and an expired source both pointers are null
    // and would compare equal.
    return heldAd && heldAd == source.lock();
}

void FullScreenAdSlot::Drop()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // Reset even when no ad is held, so the mark cannot carry over to the next ad.
    opened = false;
    if (!heldAd)
        return;
    // Unsubscribing before Destroy keeps the ad's destruction from being reported as a close.
    // Events already queued are refused by Holds once heldAd is reset.
    heldAd->OnAdFullScreenContentOpened.RemoveListener(openedId);
    heldAd->OnAdFullScreenContentClosed.RemoveListener(closedId);
    heldAd->OnAdFullScreenContentFailed.RemoveListener(failedId);
    heldAd->Destroy();
    heldAd.reset();
}

void FullScreenAdSlot::RetryLoad(platform::Scheduler& jobs)
{
    retry.Schedule(jobs, this, [this] { Reload(); });
}

void FullScreenAdSlot::RestartLoad(platform::Scheduler& jobs)
{
    retry.Restart(jobs, this, [this] { Reload(); });
}

std::uint64_t FullScreenAdSlot::BeginLoad()
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // A new load replaces a waiting retry; left in place, that retry would later fire Reload and
    // drop the ad this load brought.
    retry.Cancel();
    Drop();
    // The new number makes every earlier load outdated.
    return ++loads;
}

platform::admob::AdLoadCallback<FullScreenAd> FullScreenAdSlot::LoadCompletion(std::uint64_t load)
{
    platform::Weak<FullScreenAdSlot> self(this);
    // Called on the SDK's callback thread: only the hand-over happens there.
    return [self, load](std::shared_ptr<FullScreenAd> loaded, std::optional<LoadAdError> error) {
        // Uses the plain executor, not the while-alive one, because the work must run even without
        // a slot: an ad that arrives after the slot is gone still has to be destroyed. The error
        // pointer refers into this closure, so it is valid only during the OnLoaded call.
        MobileAdsEventExecutor::ExecuteInUpdate([self, load, loaded = std::move(loaded), error = std::move(error)] {
            if (auto* slot = self.Get())
                slot->OnLoaded(load, loaded, error ? &*error : nullptr);
            else if (loaded)
                loaded->Destroy();
        });
    };
}

void FullScreenAdSlot::OnLoaded(std::uint64_t load, std::shared_ptr<FullScreenAd> loaded, const LoadAdError* error)
{
    MODSHELF_ASSERT_UI_THREAD(uiThread);
    // With load 1 still under way, a second BeginLoad raises loads to 2; when result 1 arrives,
    // its ad is destroyed and the policy hears nothing.
    if (load != loads) {
        if (loaded)
            loaded->Destroy();
        return;
    }
    if (!loaded || error) {
        // The error is null when the SDK delivered neither an ad nor an error, so overrides must
        // test it.
        OnLoadFailed(error);
        return;
    }
    heldAd = std::move(loaded);
    // Subscribed before the policy is told, so a policy that shows the ad at once misses none of
    // its events.
    Subscribe();
    OnAdLoaded();
}

void FullScreenAdSlot::Subscribe()
{
    platform::Weak<FullScreenAdSlot> self(this);
    // Held weakly, since the listeners live in the ad itself and a shared pointer there would keep
    // the ad alive through its own listeners.
    std::weak_ptr<FullScreenAd> source = heldAd;
    openedId = heldAd->OnAdFullScreenContentOpened.AddListener(
        [self, source] { Forward(self, source, [](FullScreenAdSlot& slot) { slot.opened = true; }); });
    closedId = heldAd->OnAdFullScreenContentClosed.AddListener(
        [self, source] { Forward(self, source, [](FullScreenAdSlot& slot) { slot.HandleClosed(); }); });
    // The message is copied out now, because the error is only a reference and the handler runs in
    // a later frame.
    failedId = heldAd->OnAdFullScreenContentFailed.AddListener([self, source](const platform::admob::AdError& error) {
        Forward(self, source, [message = error.GetMessage()](FullScreenAdSlot& slot) { slot.HandleFailed(message); });
    });
}

void FullScreenAdSlot::Forward(const platform::Weak<FullScreenAdSlot>& self, const std::weak_ptr<FullScreenAd>& source,
                               std::function<void(FullScreenAdSlot&)> handler)
{
    // Raised on the SDK's callback thread: only the hand-over happens there.
    MobileAdsEventExecutor::ExecuteInUpdateWhileAlive(self,
                                                      [source, handler = std::move(handler)](FullScreenAdSlot& slot) {
                                                          // Checked when the work runs, not when the event is
                                                          // raised, because the ad may be dropped or replaced
                                                          // in between.
                                                          if (slot.Holds(source))
                                                              handler(slot);
                                                      });
}

void FullScreenAdSlot::HandleClosed()
{
    opened = false;
    OnAdClosed();
}

void FullScreenAdSlot::HandleFailed(const std::string& message)
{
    // Clears the mark and passes its former value in one step: true if the ad had opened before it
    // failed, false if it never appeared.
    OnAdFailedToPresent(std::exchange(opened, false), message);
}

} // namespace CoreV2::Ads
