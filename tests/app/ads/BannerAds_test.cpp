/*
 * Checks through AdsManager that hiding a banner in the frame of its show leaves no request, view
 * or visible banner behind, and does not block a later show.
 */
#include "app/ads/BannerAds.h"

#include "app/ads/AdsManager.h"
#include "tests/app/ads/AdsScene.h"

#include <gtest/gtest.h>

namespace CoreV2::Ads {
namespace {

using apptest::AdsScene;
using platform::AdFormat;

TEST(BannerAds, AHideInTheFrameOfTheShowCancelsTheRequest)
{
    AdsScene scene;
    scene.Frames(1);
    scene.ads->ShowBannerAd();
    scene.ads->HideBannerAd();
    // A request that was not cancelled would go out in one of these frames.
    scene.Frames(5);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobBanner), 0u);
    EXPECT_FALSE(scene.ads->HasBannerView());
    EXPECT_EQ(scene.networks->Admob().VisibleBannerCount(), 0u);
    EXPECT_EQ(scene.ads->CurrentBanner(), AdsManager::ShownBanner::None);
    // A later show asks for one as before.
    scene.ads->ShowBannerAd();
    scene.Frames(3);
    EXPECT_EQ(scene.Requests(AdFormat::AdmobBanner), 1u);
    EXPECT_EQ(scene.networks->Admob().VisibleBannerCount(), 1u);
}

} // namespace
} // namespace CoreV2::Ads
