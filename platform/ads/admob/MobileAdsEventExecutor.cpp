#include "platform/ads/admob/MobileAdsEventExecutor.h"

#include "platform/ads/admob/AdmobStandIn.h"

namespace platform::admob {

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action)
{
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->Executor().Post(std::move(action));
}

} // namespace platform::admob
