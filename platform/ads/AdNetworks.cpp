#include "platform/ads/AdNetworks.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Input.h"

#include <cassert>

namespace platform {

AdNetworks::AdNetworks(Engine& e, AdsProfile p)
    : engine(e), profile(std::move(p)), overlay(e), admob(e, profile, records, overlay),
      unity(e, profile, records, overlay)
{}

AdNetworks::~AdNetworks() = default;

void AdNetworks::InstallFrameStages()
{
    assert(!stagesInstalled && "the ad networks' frame stages are installed once");
    stagesInstalled = true;
    beforeFrameStage = engine.AddFrameStage(FrameStage::Input, [this] { BeforeFrame(); });
    executorStage = engine.AddFrameStage(FrameStage::AfterDispatch, [this] { admob.RunExecutor(); });
}

void AdNetworks::BeforeFrame()
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // An ad covers the app, so it has the back key first, whether or not its network lets the key close it; what
    // closing reports is then delivered below, in the frame of the press, as for a tap on its close control.
    if (overlay.IsShowing() && Input::TakeKeyDown(Key::Back))
        overlay.Act(AdAction::Back);
    double now = Time::Realtime();
    admob.DeliverDue(now);
    unity.DeliverDue(now);
}

std::vector<AdFormat> AdNetworks::FormatsOnScreen() const
{
    std::vector<AdFormat> formats;
    auto shown = overlay.ShownFormat();
    for (AdFormat format : AllAdFormats) {
        bool banner = (format == AdFormat::AdmobBanner && admob.VisibleBannerCount() > 0) ||
                      (format == AdFormat::UnityBanner && unity.IsBannerVisible());
        if (banner || shown == format)
            formats.push_back(format);
    }
    return formats;
}

} // namespace platform
