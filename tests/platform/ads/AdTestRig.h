#pragma once

// The ad networks wired as a host wires them: the UI rig (UiRig.h), then the networks' frame stages.

#include "platform/ads/AdNetworks.h"
#include "platform/base/Time.h"
#include "tests/platform/support/UiRig.h"

namespace platform::testing {

inline AdsProfile QuickAds()
{
    AdsProfile profile;
    for (auto& format : profile.formats)
        format.latency = 0;
    return profile;
}

class AdTestRig : public UiRig {
public:
    explicit AdTestRig(AdsProfile profile = QuickAds()) : networks(engine, std::move(profile))
    {
        networks.InstallFrameStages();
    }

    AdNetworks networks;
};

} // namespace platform::testing
