#pragma once

// The simulated device's two ad networks: the first network's SDK stand-in (admob::), the second's (unityads::),
// the overlay their test creatives are drawn on, the profile they follow and the record of what was asked of them.
// Creating it installs both stand-ins for the SDKs' static calls (one AdNetworks at a time) and puts the overlay in
// the scene. Each frame it needs two fixed points, which InstallFrameStages adds:
//   - BeforeFrame, in the input stage after the event system: a full-screen ad on screen takes the frame's back
//     key press (Input::TakeKeyDown) and hands it to its network as AdAction::Back; then every callback whose
//     virtual due time has come is delivered, on the first network's worker thread or on the UI thread, and has
//     returned before the frame goes on; then the countdowns on screen are updated;
//   - the first network's next-frame executor, in the after-dispatch stage.
// So a tap on a close control reports in the frame of the tap, and whatever the callbacks post runs in that frame.
// UI thread.

#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdRecords.h"
#include "platform/ads/AdsProfile.h"
#include "platform/ads/admob/AdmobStandIn.h"
#include "platform/ads/unity/UnityAdsStandIn.h"
#include "platform/runtime/FrameStageHandle.h"

#include <vector>

namespace platform {

class Engine;

class AdNetworks {
public:
    AdNetworks(Engine& engine, AdsProfile profile = {});
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    void InstallFrameStages();
    void BeforeFrame();

    // Changes apply to loads asked for from now on, and to shows (fail-present) and the callback thread at once.
    AdsProfile& Profile() { return profile; }
    const AdRecords& Records() const { return records; }
    AdOverlay& Overlay() { return overlay; }
    admob::AdmobStandIn& Admob() { return admob; }
    unityads::UnityAdsStandIn& Unity() { return unity; }

    // What the close control and the `ad` script command do to the full-screen ad on screen.
    AdOverlay::ActResult Act(AdAction action) { return overlay.Act(action); }
    // What is on screen, in the order of AllAdFormats: the full-screen ad's format and those of visible banners.
    std::vector<AdFormat> FormatsOnScreen() const;

private:
    Engine& engine;
    AdsProfile profile;
    AdRecords records;
    // Before the stand-ins, which draw on it until they go.
    AdOverlay overlay;
    admob::AdmobStandIn admob;
    unityads::UnityAdsStandIn unity;
    bool stagesInstalled = false;
    FrameStageHandle beforeFrameStage;
    FrameStageHandle executorStage;
};

} // namespace platform
