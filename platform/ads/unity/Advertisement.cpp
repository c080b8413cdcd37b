#include "platform/ads/unity/Advertisement.h"

#include "platform/ads/unity/UnityAdsStandIn.h"

#include <cassert>

namespace platform::unityads {

namespace {

// Can return null where asserts are compiled out, so callers test the result before using it.
UnityAdsStandIn* Sdk()
{
    UnityAdsStandIn* sdk = UnityAdsStandIn::Current();
    assert(sdk && "no ad SDK stand-in: the host creates AdNetworks before the scene starts");
    return sdk;
}

} // namespace

void Advertisement::Initialize(const std::string& gameId, bool testMode, IUnityAdsInitializationListener* listener)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->Initialize(gameId, testMode, listener);
}

bool Advertisement::IsInitialized()
{
    UnityAdsStandIn* sdk = Sdk();
    return sdk && sdk->IsInitialized();
}

void Advertisement::Load(const std::string& placementId, IUnityAdsLoadListener* listener)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->Load(placementId, listener);
}

void Advertisement::Show(const std::string& placementId, IUnityAdsShowListener* listener)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->Show(placementId, listener);
}

void Advertisement::SetMetaData(const MetaData& metaData)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->SetMetaData(metaData);
}

void Advertisement::Banner::SetPosition(BannerPosition position)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->SetBannerPosition(position);
}

void Advertisement::Banner::Load(const std::string& placementId, BannerLoadOptions options)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->LoadBanner(placementId, std::move(options));
}

void Advertisement::Banner::Show(const std::string& placementId, BannerOptions options)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->ShowBanner(placementId, std::move(options));
}

void Advertisement::Banner::Hide(bool destroy)
{
    if (UnityAdsStandIn* sdk = Sdk())
        sdk->HideBanner(destroy);
}

bool Advertisement::Banner::IsLoaded()
{
    UnityAdsStandIn* sdk = Sdk();
    return sdk && sdk->IsBannerLoaded();
}

} // namespace platform::unityads
