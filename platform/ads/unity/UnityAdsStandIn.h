#pragma once

// The second network's SDK as the simulated device runs it: initialisation, placements loaded and shown, the
// banner, and the metadata records. It opens no connection: each load is recorded, then answered after the
// format's latency in virtual time as the profile says. Every callback comes on the UI thread, before a frame
// (DeliverDue). While it lives it is the stand-in Advertisement's static calls reach. UI thread.

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdRecords.h"
#include "platform/ads/AdsProfile.h"
#include "platform/ads/CallbackDelivery.h"
#include "platform/ads/unity/BannerOptions.h"
#include "platform/ads/unity/MetaData.h"
#include "platform/ads/unity/UnityAdsListeners.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>

namespace platform {
class Engine;
class GameObject;
} // namespace platform

namespace platform::unityads {

class UnityAdsStandIn {
public:
    UnityAdsStandIn(Engine& engine, const AdsProfile& profile, AdRecords& records, AdOverlay& overlay);
    ~UnityAdsStandIn();
    UnityAdsStandIn(const UnityAdsStandIn&) = delete;
    UnityAdsStandIn& operator=(const UnityAdsStandIn&) = delete;

    // The installed stand-in, or null.
    static UnityAdsStandIn* Current();

    // Before each frame: runs the deliveries due by `now` (Time::Realtime()), then updates the video's countdown.
    void DeliverDue(double now);

    const std::string& GameId() const { return gameId; }
    bool TestMode() const { return testMode; }
    int InitializeCount() const { return initializeCount; }
    bool IsPlacementLoaded(const std::string& placementId) const { return loaded.count(placementId) > 0; }
    bool IsBannerVisible() const;
    size_t PendingDeliveries() const { return delivery.PendingCount(); }

private:
    friend class Advertisement;

    enum class InitState { NotStarted, Pending, Done, Failed };
    struct Video {
        std::string placement;
        IUnityAdsShowListener* listener;
        double endsAt;
        bool ended = false;
    };

    void Initialize(const std::string& id, bool test, IUnityAdsInitializationListener* listener);
    bool IsInitialized() const { return init == InitState::Done; }
    void Load(const std::string& placementId, IUnityAdsLoadListener* listener);
    void Show(const std::string& placementId, IUnityAdsShowListener* listener);
    void SetMetaData(const MetaData& metaData);
    void SetBannerPosition(BannerPosition position);
    void LoadBanner(const std::string& placementId, BannerLoadOptions options);
    void ShowBanner(const std::string& placementId, BannerOptions options);
    void HideBanner(bool destroy);
    bool IsBannerLoaded() const { return bannerPlacement.has_value(); }

    bool OnAction(AdAction action);
    void Finish(UnityAdsShowCompletionState state);
    void FailShow(const std::string& placementId, IUnityAdsShowListener* listener, UnityAdsShowError error,
                  std::string message);
    double Now() const;

    Engine& engine;
    const AdsProfile& profile;
    AdRecords& records;
    AdOverlay& overlay;
    CallbackDelivery delivery;
    std::string gameId;
    bool testMode = false;
    int initializeCount = 0;
    InitState init = InitState::NotStarted;
    // Decided by the profile at the first Initialize; later calls hear the same.
    bool initSucceeds = true;
    std::set<std::string> loaded;
    std::optional<Video> onScreen;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    std::optional<std::string> bannerPlacement;
    std::uint64_t bannerLoadGeneration = 0;
    BannerOptions shownBanner;
    bool bannerShown = false;
    Weak<GameObject> strip;
    // Draws of the profile's rates and latency ranges.
    std::mt19937 random;
};

} // namespace platform::unityads
