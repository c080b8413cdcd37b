#pragma once

// The first network's SDK as the simulated device runs it: the state behind MobileAds, the ads, the banner views,
// the app-state notifier and the next-frame executor. It opens no connection: each load is recorded, then answered
// after the format's latency in virtual time as the profile says (fill, nofill, error, fail-present, null). Its
// callbacks come before a frame, on its worker thread (profile "thread": "worker", the default) or on the UI thread
// ("ui"): DeliverDue hands each due callback over and returns only when it has run, so runs are deterministic.
// While it lives it is the stand-in the SDK's static calls reach. UI thread, except the executor's Post.

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdRecords.h"
#include "platform/ads/AdsProfile.h"
#include "platform/ads/CallbackDelivery.h"
#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/AdTypes.h"
#include "platform/ads/admob/FullScreenAd.h"
#include "platform/ads/admob/MobileAds.h"
#include "platform/ads/admob/NextFrameExecutor.h"
#include "platform/base/Event.h"
#include "platform/base/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

namespace platform {
class Engine;
class GameObject;
} // namespace platform

namespace platform::admob {

class BannerView;

class AdmobStandIn {
public:
    AdmobStandIn(Engine& engine, const AdsProfile& profile, AdRecords& records, AdOverlay& overlay);
    ~AdmobStandIn();
    AdmobStandIn(const AdmobStandIn&) = delete;
    AdmobStandIn& operator=(const AdmobStandIn&) = delete;

    // The installed stand-in, or null. Readable from any thread.
    static AdmobStandIn* Current();

    // Before each frame: runs the deliveries due by `now` (Time::Realtime()), then updates the reward countdown.
    void DeliverDue(double now);
    // The after-dispatch stage: the executor's actions.
    void RunExecutor() { executor.RunPending(); }
    // The app went to the background or came back; the notifier reports it at the next DeliverDue.
    void NotifyAppState(AppState state);

    NextFrameExecutor& Executor() { return executor; }
    // Subscribers come and go on the UI thread; the stand-in raises it on its callback thread.
    Event<AppState>& AppStateChanged();
    int InitializeCount() const { return initializeCount; }
    size_t VisibleBannerCount() const;
    size_t PendingDeliveries() const { return delivery.PendingCount(); }
    // The thread worker-delivered callbacks ran on, once one has.
    std::optional<std::thread::id> WorkerThreadId() const { return delivery.WorkerId(); }

private:
    friend class MobileAds;
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;
    friend class AppOpenAd;
    friend class BannerView;

    using MakeAd = std::function<std::shared_ptr<FullScreenAd>(FullScreenAd::Key, ResponseInfo)>;
    using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)>;

    struct Banner {
        BannerView* view;
        std::string unit;
        AdSize size;
        AdPosition position;
        Weak<GameObject> strip;
        bool loaded = false;
        bool hidden = false;
        std::uint64_t loadGeneration = 0;
    };
    struct Presentation {
        std::uint64_t id;
        AdFormat format;
        std::shared_ptr<FullScreenAd> ad;
        // Set when a banner's page is on screen.
        std::uint64_t bannerId = 0;
        std::function<void(Reward)> onReward;
        double rewardAt = 0;
        bool rewarded = false;
    };

    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    void LoadFullScreen(AdFormat format, const std::string& unit, const AdRequest& request, MakeAd make, LoadDone done);
    void Present(FullScreenAd& ad, std::function<void(Reward)> onReward);
    void DestroyAd(FullScreenAd& ad);

    std::uint64_t AddBanner(BannerView& view, std::string unit, AdSize size, AdPosition position);
    void LoadBanner(std::uint64_t id, const AdRequest& request);
    void SetBannerHidden(std::uint64_t id, bool hidden);
    void DestroyBanner(std::uint64_t id);
    void UpdateStrip(const Banner& banner) const;
    void OpenBannerPage(std::uint64_t id);

    bool OnAction(AdAction action);
    // The reward of the rewarded ad on screen is earned now: the countdown stops.
    void MarkRewarded();
    void EndPresentation(bool closed);
    void FailToPresent(const std::shared_ptr<FullScreenAd>& ad, AdError error);
    double Now() const;
    void Post(double due, std::function<bool()> apply, std::function<void()> callback);

    Engine& engine;
    const AdsProfile& profile;
    AdRecords& records;
    AdOverlay& overlay;
    CallbackDelivery delivery;
    NextFrameExecutor executor;
    Event<AppState> appStateChanged;
    int initializeCount = 0;
    std::map<std::uint64_t, Banner> banners;
    std::optional<Presentation> onScreen;
    std::uint64_t lastPresentationId = 0;
    std::array<int, AllAdFormats.size()> responsesServed{};
    // Draws of the profile's rates and latency ranges.
    std::mt19937 random;
};

} // namespace platform::admob
