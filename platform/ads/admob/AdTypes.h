#pragma once

// Small value types of the first network's SDK: banner sizes and positions, the app's state as the app-state
// notifier reports it, and the reward a rewarded ad grants. Plain data: any thread.

#include <string>
#include <string_view>

namespace platform::admob {

// In density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;

    static const AdSize Banner;
    static const AdSize LargeBanner;
    static const AdSize MediumRectangle;
    static const AdSize FullBanner;
    static const AdSize Leaderboard;

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

inline const AdSize AdSize::Banner{320, 50};
inline const AdSize AdSize::LargeBanner{320, 100};
inline const AdSize AdSize::MediumRectangle{300, 250};
inline const AdSize AdSize::FullBanner{468, 60};
inline const AdSize AdSize::Leaderboard{728, 90};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class AppState { Background, Foreground };

// "Background" or "Foreground".
std::string_view ToString(AppState state);

struct Reward {
    std::string type;
    double amount = 0;
};

} // namespace platform::admob
