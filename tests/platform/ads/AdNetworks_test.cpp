#include "platform/ads/AdNetworks.h"

#include "platform/ads/admob/BannerView.h"
#include "platform/ads/admob/InterstitialAd.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/platform/ads/AdTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

using platform::testing::AdTestRig;
using ::testing::ElementsAre;

// A page of the app: a root canvas sorting high, covered by a button.
Button& AddPage(Engine& engine, int sortingOrder)
{
    GameObject& page = engine.CreateObject("Page");
    page.AddComponent<RectTransform>();
    page.AddComponent<Canvas>().sortingOrder = sortingOrder;
    GameObject& cover = engine.CreateObject("Cover", &page);
    auto& rect = cover.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    cover.AddComponent<Image>();
    return cover.AddComponent<Button>();
}

TEST(AdNetworks, TestCreativesAreDrawnAboveEveryPageAndTakeTheTaps)
{
    AdTestRig rig;
    int pageTaps = 0;
    AddPage(rig.engine, 100).onClick.AddListener([&pageTaps] { ++pageTaps; });
    admob::BannerView banner("banner", admob::AdSize::Banner, admob::AdPosition::Bottom);
    banner.LoadAd({});
    std::shared_ptr<admob::InterstitialAd> ad;
    admob::InterstitialAd::Load("unit", {}, [&ad](auto loaded, auto) { ad = loaded; });
    rig.Frames(1);

    EXPECT_TRUE(rig.Tap("Cover"));
    EXPECT_EQ(pageTaps, 1);
    // The banner strip lies over the page.
    EXPECT_EQ(rig.ui.Raycast({270, 10})->Path(), "AdStandIns/TestBanners/TestBanner");

    ad->Show();
    EXPECT_FALSE(rig.Tap("Cover"));
    EXPECT_FALSE(rig.Tap("TestBanner"));
    EXPECT_THAT(rig.networks.FormatsOnScreen(), ElementsAre(AdFormat::AdmobBanner, AdFormat::AdmobInterstitial));
    EXPECT_TRUE(rig.Tap("TestAdCloseButton"));
    EXPECT_TRUE(rig.Tap("Cover"));
    EXPECT_EQ(pageTaps, 2);
}

TEST(AdNetworks, OneFullScreenAdAtATimeAcrossBothNetworks)
{
    AdTestRig rig;
    std::shared_ptr<admob::InterstitialAd> ad;
    admob::InterstitialAd::Load("unit", {}, [&ad](auto loaded, auto) { ad = loaded; });
    rig.Frames(1);
    ad->Show();
    ASSERT_TRUE(rig.networks.Overlay().IsShowing());
    EXPECT_EQ(rig.networks.Overlay().ShownFormat(), AdFormat::AdmobInterstitial);
    EXPECT_EQ(rig.networks.Act(AdAction::Close), AdOverlay::ActResult::Done);
    EXPECT_FALSE(rig.networks.Overlay().IsShowing());
    EXPECT_EQ(rig.networks.Act(AdAction::Close), AdOverlay::ActResult::NothingShown);
}

TEST(AdNetworks, ActionsAreNamedAsTheScriptsNameThem)
{
    for (AdAction action : {AdAction::Close, AdAction::Reward, AdAction::Skip, AdAction::Complete, AdAction::Fail,
                            AdAction::Unknown, AdAction::Back})
        EXPECT_EQ(ParseAdAction(ToString(action)), action);
    EXPECT_EQ(ParseAdAction("dismiss"), std::nullopt);
    for (AdFormat format : AllAdFormats)
        EXPECT_EQ(ParseAdFormat(ToString(format)), format);
    EXPECT_EQ(ParseAdFormat("admob.native"), std::nullopt);
}

} // namespace
} // namespace platform
