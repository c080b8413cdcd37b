/*
 * Opens the settings page in an ads scene and checks its language carousel, its previous and next
 * buttons and its sound toggle. SettingsPage writes the page as JSON, and SettingsScene passes it
 * on as a page template, writes a locale list and loads the localization from it. A test that
 * needs a certain locale or sound flag sets it before Show, since the page takes both over when it
 * opens. Results are read back from the localization, the stored preferences and the widgets once
 * a few frames have run.
 */
#include "app/ui/screens/LanguagePopup/SettingsPageController.h"

#include "app/core/SoundsManager.h"
#include "app/ui/screens/LanguagePopup/SettingsPageView.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"
#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreV2::UI::LanguagePopup {
namespace {

using ::testing::Contains;

std::string Widget(const std::string& name, const std::string& extra)
{
    // The components array is still open after the Image, and `extra` is placed there as it is, so
    // it must be empty or begin with a comma.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "sizeDelta": [100, 100]},
        {"type": "Image"})" +
           extra + "]}";
}

// A settings page whose carousel holds `items` language items, jumping straight to the panel it is sent to.
std::string SettingsPage(int items)
{
    std::string panels;
    for (int i = 0; i < items; ++i)
        panels += (i ? "," : "") + Widget("Item" + std::to_string(i), "");
    // The view finds its widgets by path from the page root, so each path here must match the name
    // of a child below. The panel spacing of 400 equals the width of the ScrollSnap, which puts
    // one item in view at a time.
    return R"({"name": "Settings", "components": [{"type": "RectTransform"}, {"type": "SettingsPageController"},
        {"type": "SettingsPageView", "closeButton": "Settings/CloseButton", "scrollSnap": "Settings/ScrollSnap",
         "soundButton": "Settings/SoundButton", "nextButton": "Settings/NextButton",
         "prevButton": "Settings/PrevButton", "policyButton": "Settings/PolicyButton"}],
      "children": [)" +
           Widget("CloseButton", R"(, {"type": "Button"})") + "," + Widget("NextButton", R"(, {"type": "Button"})") +
           "," + Widget("PrevButton", R"(, {"type": "Button"})") + "," +
           Widget("PolicyButton", R"(, {"type": "Button"})") + "," +
           Widget("SoundButton", R"(, {"type": "Toggle", "isOn": true})") + "," +
           R"({"name": "ScrollSnap", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]},
              {"type": "ScrollSnap", "content": "Settings/ScrollSnap/Content", "panelSpacing": 400, "snapSpeed": 0}],
            "children": [{"name": "Content", "components": [{"type": "RectTransform"}], "children": [)" +
           panels + "]}]}]}";
}

// The ads scene with the settings page as its only template and `locales` as the available locales ("l0", ...).
struct SettingsScene {
    explicit SettingsScene(int locales, int items)
        : scene([items] {
              // The scene is built in the initializer list, so its options have to be complete by
              // then; the lambda fills them in first.
              apptest::AdsSceneOptions options;
              options.pages["Settings"] = SettingsPage(items);
              return options;
          }())
    {
        std::string list;
        // Two locales give [{"code": "l0", "name": "L"}, {"code": "l1", "name": "L"}]; the comma
        // goes before every entry but the first.
        for (int i = 0; i < locales; ++i)
            list += (i ? "," : "") + std::string(R"({"code": "l)") + std::to_string(i) + R"(", "name": "L"})";
        scene.run.dir.Write("assets/localization/locales.json", "[" + list + "]");
        // Loading has to follow the write, and both have to come before the page is shown, because
        // the page compares its item count with the locale count.
        scene.run.localization.Load(scene.run.AssetsRoot());
        windows = scene.run.engine.Container().Resolve<WindowsManager>();
    }

    // The index is not checked, so it must be below the number of locales the scene was made with.
    void Select(int index)
    {
        scene.run.localization.SetSelectedLocale(scene.run.localization.AvailableLocales()[index]);
    }
    // `view` is null until this has run, so Buttons and everything reached through the view must
    // wait for it.
    void Show()
    {
        windows->ShowSettingsPopup();
        scene.Frames(3);
        view = scene.run.engine.FindComponent<SettingsPageView>();
    }
    std::string Selected() const
    {
        const auto& selected = scene.run.localization.SelectedLocale();
        return selected ? selected->code : "none";
    }
    // "absent" tells a locale that was never stored from one that was.
    std::string Stored() const { return scene.run.prefs.GetString("locale", "absent"); }
    // (previous interactable, next interactable)
    std::pair<bool, bool> Buttons() const
    {
        return {view->PrevButton()->Interactable(), view->NextButton()->Interactable()};
    }

    apptest::AdsScene scene;
    WindowsManager* windows = nullptr;
    SettingsPageView* view = nullptr;
};

TEST(SettingsPageController, ShowCentresTheSelectedLanguageAndSetsTheButtonsAtEitherEnd)
{
    // `selected` serves as locale index and as panel index, which works because each case makes as
    // many items as locales. For {5, 4} the last panel is centred, so previous is enabled and next
    // is not.
    struct Case {
        int locales;
        int selected;
        std::pair<bool, bool> buttons;
    };
    // A single item disables only next: previous stays enabled and does nothing.
    const Case cases[] = {{5, 3, {true, true}}, {5, 0, {false, true}}, {5, 4, {true, false}}, {1, 0, {true, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " of " + std::to_string(c.locales));
        SettingsScene s(c.locales, c.locales);
        s.Select(c.selected);
        s.Show();
        EXPECT_EQ(s.view->ScrollSnap()->CenteredPanel(), c.selected);
        EXPECT_EQ(s.Buttons(), c.buttons);
        // Centring the panel on opening must not itself change the language.
        EXPECT_EQ(s.Selected(), "l" + std::to_string(c.selected));
    }
}

TEST(SettingsPageController, NextAndPreviousChangeTheLanguageAndStopAtTheEnds)
{
    SettingsScene s(3, 3);
    s.Select(0);
    s.Show();
    EXPECT_EQ(s.Stored(), "absent") << "showing the page chooses nothing";
    // Each step names a button through the view's getter and gives the locale stored after the
    // press. From l0 the first previous changes nothing, three times next gives l1, l2 and l2
    // again, and three times previous gives l1, l0 and l0 again.
    const std::vector<std::pair<platform::Button* (SettingsPageView::*)() const, std::string>> steps{
        {&SettingsPageView::PrevButton, "absent"}, {&SettingsPageView::NextButton, "l1"},
        {&SettingsPageView::NextButton, "l2"},     {&SettingsPageView::NextButton, "l2"},
        {&SettingsPageView::PrevButton, "l1"},     {&SettingsPageView::PrevButton, "l0"},
        {&SettingsPageView::PrevButton, "l0"}};
    for (const auto& [button, stored] : steps) {
        (s.view->*button)()->Press();
        s.scene.Frames(2);
        EXPECT_EQ(s.Stored(), stored);
        // While nothing is stored the selected locale is still l0, so there is no stored code to
        // compare it with.
        if (stored != "absent") {
            EXPECT_EQ(s.Selected(), stored);
        }
    }
    EXPECT_EQ(s.Buttons(), std::make_pair(false, true));
}

TEST(SettingsPageController, ALanguageNotListedIsResetToTheFirstAndStored)
{
    SettingsScene s(3, 3);
    // Starting from l2 makes the l0 below a reset to the first locale and not a return to the last
    // choice.
    s.Select(2);
    s.scene.run.localization.SetSelectedLocale(std::nullopt);
    s.Show();
    EXPECT_THAT(s.scene.Logged("Unknown lang code"), Contains("Unknown lang code -> (none)\nResetting to default"));
    EXPECT_EQ(s.Selected(), "l0");
    // Unlike an ordinary opening, which stores nothing, the reset is written to the preferences.
    EXPECT_EQ(s.Stored(), "l0");
    EXPECT_EQ(s.Buttons(), std::make_pair(false, true));
}

TEST(SettingsPageController, ItemCountUnlikeTheLocaleCountIsLoggedAndThePageCarriesOn)
{
    // Two locales against three items; the log line gives the items first, hence "3 2".
    SettingsScene s(2, 3);
    s.Show();
    EXPECT_THAT(s.scene.Logged("Language scroll snap"),
                Contains("Language scroll snap child count not equals lang codes count -> 3 2"));
    // The third item has no locale: centring it applies nothing.
    s.view->NextButton()->Press();
    s.scene.Frames(2);
    s.view->NextButton()->Press();
    s.scene.Frames(2);
    // The carousel stands on panel 2 while the locale indices end at 1, so l1 from the panel
    // before stays selected.
    EXPECT_EQ(s.view->ScrollSnap()->CenteredPanel(), 2);
    EXPECT_EQ(s.Selected(), "l1");
}

TEST(SettingsPageController, TheSoundToggleFollowsTheFlagAndStoresTheSwitchButNotTheLevel)
{
    SettingsScene s(2, 2);
    auto* sounds = s.scene.run.engine.Container().Resolve<Core::SoundsManager>();
    // The template has the toggle on, so finding it off after Show proves that the page set it
    // from the flag.
    sounds->SetIsSoundOn(false);
    s.Show();
    EXPECT_FALSE(s.view->SoundButton()->IsOn());
    // The toggle is off at this point, so beginning with true makes both passes a real change.
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        s.view->SoundButton()->SetIsOn(on);
        EXPECT_EQ(sounds->IsSoundOn(), on);
        // What the next launch reads: the switch is flushed at once.
        platform::PreferencesStore restarted(s.scene.run.PrefsFile());
        EXPECT_EQ(restarted.GetString("soundOn", "absent"), on ? "true" : "false");
        // The fallback of -1 would show up if the level had no entry, so 1 means it is stored and
        // unchanged by either switch.
        EXPECT_EQ(s.scene.run.prefs.GetFloat("soundLv", -1), 1.0f);
    }
}

} // namespace
} // namespace CoreV2::UI::LanguagePopup
