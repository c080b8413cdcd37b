/*
 * Drives the consent page through its buttons, toggles and back key in a whole ads scene, then
 * checks what is stored, which sub page is active and whether the page closed. ConsentScene sets
 * the stored values before the engine starts, and Show opens the page and finds its view, so it
 * comes before any use of the view. Flipping toggles writes nothing; pressing one of the deciding
 * buttons does. The two keys run opposite ways: AdMob switched on is stored as "0" in IsAdmobNpa,
 * Unity Ads switched on as "true" in IsUnityAdsConsent.
 */
#include "app/ui/screens/ConsentScreen/ConsentScreenController.h"

#include "app/ui/screens/ConsentScreen/ConsentScreenView.h"
#include "app/ui/windows/PageConfigBuilder.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace CoreV2::UI::ConsentScreen {
namespace {

using ::testing::ElementsAre;

// The shipped consent page in the ads scene, with `stored` in the preferences store before start.
struct ConsentScene {
    // The options are filled inside the initializer because the scene takes them at construction.
    // The lambda moves out of `stored`, so the parameter must not be read after that.
    explicit ConsentScene(std::map<std::string, std::string> stored = {})
        : scene([&stored] {
              apptest::AdsSceneOptions options;
              options.preferences = std::move(stored);
              // The message page is loaded as well because a choice that cannot be stored opens
              // it.
              for (const char* page : {"Consent", "Message"})
                  options.pages[page] = apptest::ReadFile(std::filesystem::path(MODSHELF_ASSETS_DIR) / "prefabs/pages" /
                                                          (std::string(page) + ".prefab.json"));
              return options;
          }())
    {
        windows = scene.run.engine.Container().Resolve<WindowsManager>();
    }

    // An empty callback, passed as `{}`, opens the page as a plain window with nothing to run on
    // close. The view is looked up again on each call and is null before the first one.
    void Show(PageConfig::Callback onClose)
    {
        if (onClose)
            windows->ShowConsentPage(std::move(onClose));
        else
            windows->ShowWindow(PageConfigBuilder(PageType::Consent).Build(), false);
        scene.Frames(1);
        view = scene.run.engine.FindComponent<ConsentScreenView>();
    }
    // Main sub page, settings sub page, settings header: which are active.
    std::array<bool, 3> SubPages() const
    {
        return {view->MainSubPage()->ActiveSelf(), view->SettingsSubPage()->ActiveSelf(),
                view->SettingsTextHeader()->ActiveSelf()};
    }
    // Accept all, reject all, settings, accept (save): which can be tapped.
    std::array<bool, 4> Buttons() const
    {
        return {view->AcceptAllButton()->Owner().ActiveSelf(), view->RejectAllButton()->Owner().ActiveSelf(),
                view->SettingsButton()->Owner().ActiveSelf(), view->AcceptButton()->Owner().ActiveSelf()};
    }
    // The fallback "absent" keeps a key that was never written apart from a stored refusal such as
    // "false".
    std::string Stored(const std::string& key) const { return scene.run.prefs.GetString(key, "absent"); }

    apptest::AdsScene scene;
    WindowsManager* windows = nullptr;
    ConsentScreenView* view = nullptr;
};

TEST(ConsentScreenController, OpensOnTheTextAndTheSettingsButtonOpensTheToggles)
{
    ConsentScene s;
    s.Show({});
    using Shown = std::array<bool, 3>;
    using Tappable = std::array<bool, 4>;
    EXPECT_EQ(s.SubPages(), (Shown{true, false, false}));
    EXPECT_EQ(s.Buttons(), (Tappable{true, true, true, false}));
    s.view->SettingsButton()->Press();
    EXPECT_EQ(s.SubPages(), (Shown{false, true, true}));
    EXPECT_EQ(s.Buttons(), (Tappable{false, false, false, true}));
    // Shown again, the page keeps the sub page it was left on.
    s.view->AcceptButton()->Press();
    s.Show({});
    EXPECT_EQ(s.SubPages(), (Shown{false, true, true}));
    EXPECT_EQ(s.Buttons(), (Tappable{false, false, false, true}));
}

TEST(ConsentScreenController, TogglesShowTheStoredChoicesWithoutStoringAnything)
{
    struct Case {
        std::map<std::string, std::string> stored;
        bool admob;
        bool unity;
    };
    // With nothing stored both toggles are off. The Unity Ads value is matched by case, so "True"
    // shows as off, and one stored key does not affect the other toggle.
    const Case cases[] = {
        {{}, false, false},
        {{{"IsAdmobNpa", "0"}, {"IsUnityAdsConsent", "true"}}, true, true},
        {{{"IsAdmobNpa", "1"}, {"IsUnityAdsConsent", "True"}}, false, false},
        {{{"IsAdmobNpa", "0"}}, true, false},
    };
    for (const auto& c : cases) {
        ConsentScene s(c.stored);
        s.Show({});
        EXPECT_EQ(s.view->AdmobToggle()->IsOn(), c.admob);
        EXPECT_EQ(s.view->UnityAdsToggle()->IsOn(), c.unity);
        // Setting the toggles from the store must not write back: "True" stays as it is instead of
        // turning into "false", and a missing key stays missing.
        for (std::string key : {"IsAdmobNpa", "IsUnityAdsConsent"}) {
            auto found = c.stored.find(key);
            EXPECT_EQ(s.Stored(key), found == c.stored.end() ? "absent" : found->second) << key;
        }
    }
}

TEST(ConsentScreenController, EachWayToDecideStoresItsChoiceAndATogglesAloneStoresNothing)
{
    struct Case {
        const char* name;
        // A pointer to the getter, not to a button, because each case builds its own scene and the
        // view exists only after Show.
        platform::Button* (ConsentScreenView::*button)() const;
        std::string admobNpa;
        std::string unityConsent;
    };
    // The toggles show AdMob on and Unity Ads off when the button is pressed.
    const Case cases[] = {
        {"accept all", &ConsentScreenView::AcceptAllButton, "0", "true"},
        {"reject all", &ConsentScreenView::RejectAllButton, "1", "false"},
        {"save choices", &ConsentScreenView::AcceptButton, "0", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentScene s;
        int closes = 0;
        s.Show([&closes] { ++closes; });
        s.view->AdmobToggle()->SetIsOn(true);
        // On and then off again, so the toggle has really been changed although it ends where it
        // started.
        s.view->UnityAdsToggle()->SetIsOn(true);
        s.view->UnityAdsToggle()->SetIsOn(false);
        // Still absent here, so the values found after the press can only come from the button.
        EXPECT_EQ(s.Stored("IsAdmobNpa"), "absent");
        EXPECT_EQ(s.Stored("IsUnityAdsConsent"), "absent");
        // The save button is hidden until the settings sub page opens; the other two are pressed
        // from the main one.
        if (c.button == &ConsentScreenView::AcceptButton)
            s.view->SettingsButton()->Press();
        (s.view->*c.button)()->Press();
        // Accept all and reject all override the toggles: the first stores "true" although Unity
        // Ads is off, the second "1" although AdMob is on. Only the save button stores what the
        // toggles show.
        EXPECT_EQ(s.Stored("IsAdmobNpa"), c.admobNpa);
        EXPECT_EQ(s.Stored("IsUnityAdsConsent"), c.unityConsent);
        EXPECT_FALSE(s.view->Owner().ActiveSelf());
        EXPECT_EQ(closes, 1);
    }
}

TEST(ConsentScreenController, BackKeySkipsNoQuestionAndStoresNothing)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        bool closes;
    };
    // With no answer stored the page stays open on the back key. Stored answers let it close, even
    // when both are refusals.
    const Case cases[] = {
        {"first launch", {}, false},
        {"opened again from the settings", {{"IsAdmobNpa", "1"}, {"IsUnityAdsConsent", "false"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentScene s(c.stored);
        s.Show({});
        // Whatever was touched: the settings layer, both toggles.
        s.view->SettingsButton()->Press();
        // Both toggles now contradict the stored refusals of the second case, so a write on
        // leaving would show up as "0" or "true".
        s.view->AdmobToggle()->SetIsOn(true);
        s.view->UnityAdsToggle()->SetIsOn(true);
        s.scene.run.engine.FindComponent<ConsentScreenController>()->OnBackKey();
        EXPECT_EQ(s.view->Owner().ActiveSelf(), !c.closes);
        for (std::string key : {"IsAdmobNpa", "IsUnityAdsConsent"}) {
            auto found = c.stored.find(key);
            EXPECT_EQ(s.Stored(key), found == c.stored.end() ? "absent" : found->second) << key;
        }
    }
}

TEST(ConsentScreenController, AcceptStoresBothTogglesHidesThePageAndRunsOnCloseOnce)
{
    ConsentScene s;
    std::vector<std::string> calls;
    s.Show([&] { calls.push_back("onClose"); });
    s.view->SettingsButton()->Press();
    // Only AdMob is touched, yet both keys are expected below: a toggle left alone is stored as
    // "false".
    s.view->AdmobToggle()->SetIsOn(true);
    s.view->AcceptButton()->Press();
    EXPECT_EQ(s.Stored("IsAdmobNpa"), "0");
    EXPECT_EQ(s.Stored("IsUnityAdsConsent"), "false");
    EXPECT_FALSE(s.view->Owner().ActiveSelf());
    // Hiding the page is not enough; it must also leave the stack.
    EXPECT_TRUE(s.windows->PagesStack().empty());
    EXPECT_THAT(calls, ElementsAre("onClose"));

    // Opened without "onClose", accept only hides it.
    s.Show({});
    // The page reopens on the settings sub page it was left on, so accept can be pressed at once.
    // The list keeps its single entry because the first callback must not run again.
    s.view->AcceptButton()->Press();
    EXPECT_FALSE(s.view->Owner().ActiveSelf());
    EXPECT_THAT(calls, ElementsAre("onClose"));
}

// A choice that cannot be written (a file stands where the preferences' folder belongs) would be asked for at every
// start without a word: the person is told.
TEST(ConsentScreenController, AcceptThatCannotBeStoredSaysSo)
{
    // The writable run is the control: the same press there must leave no message page.
    for (bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "stored" : "not stored");
        ConsentScene s;
        if (!writable) {
            // The folder has to be removed first, since a file cannot take the name of an existing
            // directory. This happens after the scene has started, so only the later write meets
            // the obstacle.
            std::filesystem::remove_all(s.scene.run.dir.Path() / "config");
            s.scene.run.dir.Write("config", "a file where the folder belongs");
        }
        s.Show([] {});
        s.view->RejectAllButton()->Press();
        // Even when storing fails the consent page leaves the stack, and the message stands there
        // alone.
        EXPECT_EQ(s.windows->PagesStack(),
                  writable ? std::vector<PageType>{} : std::vector<PageType>{PageType::Message});
    }
}

} // namespace
} // namespace CoreV2::UI::ConsentScreen
