/*
 * Runs pages with a close button through the real WindowsManager and checks how the controller,
 * its view and the page stack work together. A press on the button is acted on when frames run and
 * then takes the page off the stack, and the button is listened to while its page is active.
 * Templates lacking the button or the matching view fail while the scene loads. The scene comes
 * from the ads tests, which lets the last test see whether the banner follows the view's flag.
 */
#include "app/ui/windows/BaseScreenControllerWithClose.h"

#include "app/ads/AdsManager.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/ui/Button.h"
#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreV2::UI {
namespace {

using ::testing::ElementsAre;

// Anchors at opposite corners with no extra size make the rectangle fill its parent.
std::string Rect()
{
    return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";
}

// A page with the close pair; `closeButton` false leaves the view's button unset.
std::string ClosablePage(const std::string& name, bool closeButton = true, bool withBanner = true)
{
    // The button is given by a path that starts with the page's own name, so the name here has to
    // be that of the page object. Without a button the key is left out altogether, not set to an
    // empty path.
    std::string view = R"({"type": "BaseScreenViewWithClose", "withBanner": )" +
                       std::string(withBanner ? "true" : "false") +
                       (closeButton ? R"(, "closeButton": ")" + name + R"(/CloseButton"})" : "}");
    // The order of the components counts: the controller is at index 1 and the view at index 2,
    // and the refusal messages expected below contain these numbers.
    return R"({"name": ")" + name + R"(", "components": [)" + Rect() +
           R"(, {"type": "BaseScreenControllerWithClose"}, )" + view + R"(], "children": [
        {"name": "CloseButton", "components": [)" +
           Rect() + R"(, {"type": "Image"}, {"type": "Button"}]}]})";
}

struct ScreensScene : apptest::AdsScene {
    explicit ScreensScene(apptest::AdsSceneOptions options) : AdsScene(std::move(options))
    {
        windows = run.engine.Container().Resolve<WindowsManager>();
    }
    platform::Button& CloseButtonOf(PageType type)
    {
        // Works for a page that has been opened before, even if it is hidden now; the lookups are
        // used without a null check.
        return *windows->OpenedPage(type)->Find("CloseButton")->GetComponent<platform::Button>();
    }
    WindowsManager* windows = nullptr;
};

apptest::AdsSceneOptions WithPages(std::map<std::string, std::string> pages)
{
    apptest::AdsSceneOptions options;
    options.pages = std::move(pages);
    return options;
}

// Two presses arrive before any frame runs and leave the stack alone at first. Were both acted on,
// two steps back would empty it; instead Mods remains, even after further frames.
TEST(BaseScreenControllerWithClose, CloseTappedTwiceInOneFrameGoesBackOnce)
{
    ScreensScene scene(WithPages({{"Settings", ClosablePage("Settings")}, {"Mods", ClosablePage("Mods")}}));
    scene.Frames(1);
    scene.windows->ShowModsScreen();
    scene.windows->ShowSettingsPopup();
    platform::Button& close = scene.CloseButtonOf(PageType::Settings);
    close.Press();
    close.Press();
    EXPECT_THAT(scene.windows->PagesStack(), ElementsAre(PageType::Mods, PageType::Settings));
    scene.Frames(3);
    EXPECT_THAT(scene.windows->PagesStack(), ElementsAre(PageType::Mods));

    // Shown again, the page takes a close once more.
    scene.windows->ShowSettingsPopup();
    // The block against a second close must be lifted when the page is shown again, or this press
    // would be ignored and Settings would stay on top.
    scene.CloseButtonOf(PageType::Settings).Press();
    scene.Frames(1);
    EXPECT_THAT(scene.windows->PagesStack(), ElementsAre(PageType::Mods));
}

// The count returning to exactly 1 shows that hiding removes the listener and showing adds a
// single one. The button reference stays usable throughout, because a hidden page is kept and not
// destroyed.
TEST(BaseScreenControllerWithClose, CloseListenerExistsOnlyWhileThePageIsActive)
{
    ScreensScene scene(WithPages({{"Settings", ClosablePage("Settings")}, {"Mods", ClosablePage("Mods")}}));
    scene.Frames(1);
    scene.windows->ShowSettingsPopup();
    platform::Button& close = scene.CloseButtonOf(PageType::Settings);
    EXPECT_EQ(close.onClick.ListenerCount(), 1u);
    scene.windows->ShowModsScreen();
    EXPECT_EQ(close.onClick.ListenerCount(), 0u);
    scene.windows->GoBack();
    EXPECT_EQ(close.onClick.ListenerCount(), 1u);
}

TEST(BaseScreenControllerWithClose, TemplateWithoutCloseButtonOrWithAnotherViewIsRefusedAtLoad)
{
    struct Case {
        std::string page;
        const char* refusal;
    };
    const Case cases[] = {
        {ClosablePage("Privacy", false), "Privacy.json: /components/2/closeButton: expected the path of an object "
                                         "carrying a platform::Button, found none"},
        {R"({"name": "Privacy", "components": [)" + Rect() +
             R"(, {"type": "BaseScreenControllerWithClose"}, {"type": "BaseScreenView"}]})",
         "Privacy.json: /components/1: expected a BaseScreenViewWithClose on the same object, found none"},
    };
    for (auto& c : cases) {
        try {
            ScreensScene scene(WithPages({{"Privacy", c.page}}));
            ADD_FAILURE() << "loaded: " << c.page;
        } catch (const std::runtime_error& e) {
            // Just the end of the message is compared, so whatever comes before the template's
            // file name does not matter.
            EXPECT_THAT(e.what(), ::testing::EndsWith(c.refusal));
        }
    }
}

// Mods wants a banner and Settings does not. Each controller is asked in turn, and a few frames
// pass before the screen is checked.
TEST(BaseScreenController, CheckBannerFollowsTheViewsFlag)
{
    ScreensScene scene(
        WithPages({{"Settings", ClosablePage("Settings", true, false)}, {"Mods", ClosablePage("Mods")}}));
    scene.RunFor(1);
    scene.windows->ShowModsScreen();
    scene.windows->ShowSettingsPopup();
    auto controller = [&](PageType type) {
        // Asking for the base type finds the derived close controller. The page need not be
        // visible: Mods is hidden under Settings when its controller is used.
        return scene.windows->OpenedPage(type)->GetComponent<BaseScreenController>();
    };
    controller(PageType::Mods)->CheckBanner();
    scene.Frames(3);
    EXPECT_TRUE(scene.ads->IsAdmobBannerShown());
    EXPECT_THAT(scene.OnScreen(), ::testing::Contains(platform::AdFormat::AdmobBanner));
    controller(PageType::Settings)->CheckBanner();
    scene.Frames(3);
    EXPECT_THAT(scene.OnScreen(), ::testing::Not(::testing::Contains(platform::AdFormat::AdmobBanner)));
}

} // namespace
} // namespace CoreV2::UI
