#pragma once

// The test creatives of the SDK stand-ins, built of UI objects under a root canvas of its own that sorts above every
// page ("AdStandIns", sorting order 30000), so the window and headless screenshots draw them alike and taps reach
// them through hit testing. Banner strips come first, the full-screen ad last, on top of them. At most one
// full-screen ad is on screen; its close control, and the `ad` script actions, go to the handler its network gave.
// Object names, for scripts: TestFullScreenAd with TestAdTitle, TestAdDetail and TestAdCloseButton; banner strips
// as their network names them. UI thread only.

#include "platform/ads/AdFormat.h"
#include "platform/base/Object.h"
#include "platform/math/Vec2.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Engine;
class GameObject;
class Label;

// Back is the device's back key pressed while the ad is on screen; each network decides what it does.
enum class AdAction { Close, Reward, Skip, Complete, Fail, Unknown, Back };

std::string_view ToString(AdAction action);
std::optional<AdAction> ParseAdAction(std::string_view text);

class AdOverlay {
public:
    // Answers false when the action means nothing for its ad (a reward asked of an interstitial).
    using ActionHandler = std::function<bool(AdAction)>;
    enum class ActResult { Done, NothingShown, NotApplicable };

    static constexpr int SortingOrder = 30000;
    // Canvas units per density-independent pixel of an ad size: 1080 units across a 360 dp wide phone.
    static constexpr float UnitsPerDp = 3;

    explicit AdOverlay(Engine& engine);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    bool IsShowing() const { return shown.has_value(); }
    // The format of the full-screen ad on screen; a banner's opened page counts as its banner's format.
    std::optional<AdFormat> ShownFormat() const { return shown; }
    // Covers the screen until Hide. The overlay must be free.
    void Show(AdFormat format, std::string title, std::string detail, ActionHandler handler);
    // The line under the title (a countdown); unchanged text changes nothing.
    void SetDetail(std::string detail);
    void Hide();
    ActResult Act(AdAction action);

    // A strip of `size` units with `text` on it, placed by `anchor` (its pivot and anchors: {0.5, 0} is bottom
    // centre), inactive until shown. A tap on it calls `onTap`.
    Weak<GameObject> AddBanner(std::string name, std::string text, Vec2 anchor, Vec2 size, std::function<void()> onTap);
    static void PlaceBanner(GameObject& banner, Vec2 anchor, Vec2 size);
    void RemoveBanner(const Weak<GameObject>& banner);

private:
    Engine& engine;
    Weak<GameObject> root;
    Weak<GameObject> banners;
    Weak<GameObject> fullScreen;
    Weak<Label> title;
    Weak<Label> detail;
    std::optional<AdFormat> shown;
    ActionHandler handler;
};

} // namespace platform
