#pragma once

// The ads manager's banner: the first network's banner view at the bottom of the screen, or the second network's
// banner when the state says so. A show with no usable view asks for a new one at the next frame; a hide cancels
// such a request that has not run yet, so a banner shown and hidden in one frame never loads. UI thread: the manager
// hands every SDK callback over before it reaches this.

#include <cstdint>
#include <memory>

namespace platform::admob {
class BannerView;
}

namespace CoreV2::Ads {

class AdsManager;

class BannerAds {
public:
    enum class ShownBanner { AdMob = 0, UnityAds = 1, None = 2 };

    explicit BannerAds(AdsManager& manager);
    ~BannerAds();
    BannerAds(const BannerAds&) = delete;
    BannerAds& operator=(const BannerAds&) = delete;

    void ShowBannerAd();
    void HideBannerAd();

    ShownBanner CurrentBanner() const { return currentBanner; }
    void SetCurrentBanner(ShownBanner value) { currentBanner = value; }
    bool IsAdmobBannerShown() const { return isAdmobBannerShown; }
    bool HasBannerView() const { return bannerView != nullptr; }

private:
    void RequestAdmobBanner();
    void CheckBannerAndUnsubscribe();
    void HandleOnBannerLoaded();
    void HandleOnBannerFailed();
    void HandleOnBannerClosed();

    AdsManager& manager;
    ShownBanner currentBanner = ShownBanner::None;
    std::unique_ptr<platform::admob::BannerView> bannerView;
    bool isAdmobBannerShown = false;
    std::uint64_t loadedId = 0;
    std::uint64_t failedId = 0;
    std::uint64_t closedId = 0;
    // Counts banner views, so that an event of a view that a newer one replaced is dropped.
    std::uint64_t views = 0;
    // Counts hides, so that a request posted before a hide does not run.
    std::uint64_t hides = 0;
};

} // namespace CoreV2::Ads
