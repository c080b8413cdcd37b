/*
 * Runs the loading screen in an ads scene and checks its pulsing images, its listening for the app
 * open ad and the check of its image list at load. Loading turns an image count and a popup delay
 * into scene options, with the screen itself written as JSON. The end of loading shows as the
 * controller's object going inactive, after which the tests look at the image alphas, the listener
 * count and the log.
 */
#include "app/ui/screens/LoadingScreen/LoadingScreenController.h"

#include "app/ui/screens/LoadingScreen/LoadingScreenView.h"
#include "platform/ui/Image.h"
#include "tests/app/ads/AdsScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

namespace CoreV2::UI::LoadingScreen {
namespace {

using ::testing::ElementsAre;

// A loading screen with `images` progress images, under a canvas.
std::string LoadingObject(int images)
{
    // Both lists grow in step, since path i must name child i: the second image is the child P1
    // and the path "LoadingScreen/P1".
    std::string children, paths;
    for (int i = 0; i < images; ++i) {
        children += (i ? "," : "") + std::string(R"({"name": "P)") + std::to_string(i) +
                    R"(", "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
        paths += (i ? "," : "") + std::string(R"("LoadingScreen/P)") + std::to_string(i) + "\"";
    }
    return R"({"name": "LoadingScreen", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "LoadingScreenController"}, {"type": "LoadingScreenView", "progressImages": [)" +
           paths + "]}], \"children\": [" + children + "]}";
}

apptest::AdsSceneOptions Loading(int images, float popupDelay = 3)
{
    apptest::AdsSceneOptions options;
    options.objects = LoadingObject(images);
    options.popupDelay = popupDelay;
    return options;
}

// Needs a screen with at least three images, as the index is not checked. It is also called once
// the screen is inactive, so the lookup has to find components of inactive objects.
std::array<float, 3> Alphas(apptest::AdsScene& scene)
{
    auto* view = scene.run.engine.FindComponent<LoadingScreenView>();
    std::array<float, 3> alphas{};
    for (size_t i = 0; i < alphas.size(); ++i)
        alphas[i] = view->ProgressImages()[i]->GetColor().a;
    return alphas;
}

TEST(LoadingScreenController, PulsingStopsWhereItStandsWhenLoadingEnds)
{
    apptest::AdsScene scene(Loading(3));
    auto* controller = scene.run.engine.FindComponent<LoadingScreenController>();
    while (controller->Owner().ActiveSelf())
        scene.Frames(1);
    std::array<float, 3> atEnd = Alphas(scene);
    // Strict bounds on both sides show that stopping does not snap an image to fully clear or
    // fully opaque.
    for (float alpha : atEnd) {
        EXPECT_GT(alpha, 0.0f);
        EXPECT_LT(alpha, 1.0f);
    }
    // Started half a second apart, the three are at different points of their pulse.
    EXPECT_NE(atEnd[0], atEnd[1]);
    EXPECT_NE(atEnd[1], atEnd[2]);
    // A pulse still running would move the alphas during these frames, so exact equality is the
    // right test.
    scene.Frames(120);
    EXPECT_EQ(Alphas(scene), atEnd);
}

TEST(LoadingScreenController, ListensForTheAppOpenAdOnlyWhileLoading)
{
    apptest::AdsScene scene(Loading(3));
    scene.Frames(1);
    EXPECT_EQ(scene.ads->OnOpenAdLoadedOnStart.ListenerCount(), 1u);
    scene.RunFor(0.5);
    // The first load showed the ad and ended the listening.
    EXPECT_THAT(scene.Logged("Showing app open ad."), ElementsAre("Showing app open ad."));
    EXPECT_EQ(scene.ads->OnOpenAdLoadedOnStart.ListenerCount(), 0u);
}

TEST(LoadingScreenController, StopsListeningWhenLoadingEndsBeforeAnAdLoaded)
{
    apptest::AdsSceneOptions options = Loading(3, 0.5f);
    // The ad takes 3 to load while the popup delay is 0.5. At 1.5 the screen is gone and no ad has
    // come; running on to 5.5 lets the ad load with nobody listening, so it is logged but not
    // shown.
    options.profile[platform::AdFormat::AdmobAppOpen].latency = 3;
    apptest::AdsScene scene(options);
    auto* controller = scene.run.engine.FindComponent<LoadingScreenController>();
    scene.RunFor(1.5);
    EXPECT_FALSE(controller->Owner().ActiveSelf());
    EXPECT_EQ(scene.ads->OnOpenAdLoadedOnStart.ListenerCount(), 0u);
    scene.RunFor(4);
    EXPECT_THAT(scene.Logged("App open ad loaded"), ::testing::SizeIs(1));
    EXPECT_THAT(scene.Logged("Showing app open ad."), ::testing::IsEmpty());
}

TEST(LoadingScreenController, SceneWithFewerThanThreeImagesIsRefusedAtLoad)
{
    // The scene is built inside a lambda so that the matcher can make the call and catch what it
    // throws. Two images is one short of the minimum.
    EXPECT_THAT([] { apptest::AdsScene scene(Loading(2)); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr(
                    "/progressImages: expected a list of at least 3 object paths, each of an object carrying a "
                    "platform::Image, found an array")));
}

} // namespace
} // namespace CoreV2::UI::LoadingScreen
