#pragma once

// The second network's SDK entry point, as static calls that reach the stand-in the host installed (AdNetworks).
// Initialize reports to its listener at the next frame; the device profile says whether it succeeds. Load records
// the request (unity.video, the placement) and reports after the format's latency; a load before a successful
// initialisation fails with InitializeFailed. Show plays a loaded placement as a full-screen "Test video" with a
// countdown; it reports its start, then its completion state when closed: skipped before the video's end,
// completed after it. A show that cannot play reports a show failure instead. A show uses up the placement's load.
// Banner::Load (unity.banner) and Banner::Show put a strip at the set position; Banner::Hide takes it away.
// Every listener call and callback comes on the UI thread. UI thread.

#include "platform/ads/unity/BannerOptions.h"
#include "platform/ads/unity/MetaData.h"
#include "platform/ads/unity/UnityAdsListeners.h"

#include <string>

namespace platform::unityads {

class Advertisement {
public:
    static void Initialize(const std::string& gameId, bool testMode, IUnityAdsInitializationListener* listener);
    static bool IsInitialized();
    static void Load(const std::string& placementId, IUnityAdsLoadListener* listener);
    static void Show(const std::string& placementId, IUnityAdsShowListener* listener);
    static void SetMetaData(const MetaData& metaData);

    class Banner {
    public:
        static void SetPosition(BannerPosition position);
        static void Load(const std::string& placementId, BannerLoadOptions options);
        // Shows the loaded banner of that placement; nothing when none is loaded.
        static void Show(const std::string& placementId, BannerOptions options);
        // Takes the banner off the screen; with `destroy` its load is dropped too.
        static void Hide(bool destroy = false);
        static bool IsLoaded();
    };
};

} // namespace platform::unityads
