#include "platform/ads/admob/BannerView.h"

#include "platform/ads/admob/AdmobStandIn.h"

#include <cassert>

namespace platform::admob {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
{
    AdmobStandIn* sdk = AdmobStandIn::Current();
    assert(sdk && "no ad SDK stand-in: the host creates AdNetworks before the scene starts");
    if (sdk)
        id = sdk->AddBanner(*this, std::move(adUnitId), size, position);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request)
{
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->LoadBanner(id, request);
}

void BannerView::Show()
{
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->SetBannerHidden(id, false);
}

void BannerView::Hide()
{
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->SetBannerHidden(id, true);
}

void BannerView::Destroy()
{
    if (id == 0)
        return;
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        sdk->DestroyBanner(id);
    // Clearing the id makes a second Destroy return early, so the destructor adds nothing after an
    // explicit call.
    id = 0;
}

} // namespace platform::admob
