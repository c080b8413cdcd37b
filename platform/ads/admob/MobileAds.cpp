#include "platform/ads/admob/MobileAds.h"

#include "platform/ads/admob/AdmobStandIn.h"

#include <cassert>

namespace platform::admob {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete)
{
    AdmobStandIn* sdk = AdmobStandIn::Current();
    assert(sdk && "no ad SDK stand-in: the host creates AdNetworks before the scene starts");
    if (sdk)
        sdk->Initialize(std::move(onComplete));
}

} // namespace platform::admob
