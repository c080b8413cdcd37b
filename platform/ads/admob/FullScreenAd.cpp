#include "platform/ads/admob/FullScreenAd.h"

#include "platform/ads/admob/AdmobStandIn.h"
#include "platform/runtime/Engine.h"

namespace platform::admob {

FullScreenAd::FullScreenAd(Key, AdFormat f, ResponseInfo info) : format(f), responseInfo(std::move(info)) {}

bool FullScreenAd::CanShowAd() const
{
    if ([[maybe_unused]] AdmobStandIn* sdk = AdmobStandIn::Current())
        MODSHELF_ASSERT_UI_THREAD(sdk->engine.UiThread());
    return !presented && !destroyed;
}

void FullScreenAd::Destroy()
{
    if (destroyed)
        return;
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->DestroyAd(*this);
    destroyed = true;
}

void FullScreenAd::Present(std::function<void(Reward)> onReward)
{
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->Present(*this, std::move(onReward));
}

} // namespace platform::admob
