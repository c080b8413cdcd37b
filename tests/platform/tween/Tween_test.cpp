#include "platform/tween/Tween.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/platform/support/UpdateHook.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

constexpr double Frame = 1.0 / 60;

class TweenTest : public ::testing::Test {
protected:
    TweenTest()
    {
        Screen::Set(540, 960, {0, 0, 540, 960});
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        imageObject = &engine.CreateObject("Image", &canvas);
        imageObject->AddComponent<RectTransform>();
        image = &imageObject->AddComponent<Image>();
    }

    float Alpha() const { return image->GetColor().a; }

    Engine engine;
    GameObject* imageObject = nullptr;
    Image* image = nullptr;
};

struct FadeCase {
    const char* name;
    float from;
    float to;
    float seconds;
    int loops;
    float timeScale;
    std::vector<double> frames;
    float alpha;
    bool active;
};

class TweenFade : public TweenTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(TweenFade, FadeAlphaFollowsScaledTimeLinearly)
{
    const FadeCase& c = GetParam();
    image->SetColor({0.2f, 0.4f, 0.6f, c.from});
    Time::SetTimeScale(c.timeScale);
    TweenHandle tween = Tween::FadeAlpha(*image, c.to, c.seconds).SetLoops(c.loops);
    for (double frame : c.frames)
        engine.RunFrame(frame);

    EXPECT_NEAR(Alpha(), c.alpha, 1e-4);
    EXPECT_EQ(tween.IsActive(), c.active);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.2f);
    EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f);
    EXPECT_FLOAT_EQ(image->GetColor().b, 0.6f);
}

const std::vector<double> FortyFiveFrames(45, Frame);

INSTANTIATE_TEST_SUITE_P(
    , TweenFade,
    ::testing::Values(FadeCase{"HalfTheDuration", 0.8f, 0.2f, 1.0f, 1, 1, {0.5}, 0.5f, true},
                      FadeCase{"HalfTheDurationInFrames", 1, 0, 1.5f, 1, 1, FortyFiveFrames, 0.5f, true},
                      FadeCase{"ScaledTime", 1, 0, 1.0f, 1, 0.5f, {1.0}, 0.5f, true},
                      FadeCase{"EndsAtTheTarget", 1, 0, 1.5f, 1, 1, {7.0}, 0, false},
                      FadeCase{"LoopRestartsFromTheStartValue", 1, 0, 1.5f, -1, 1, {1.5, 0.375}, 0.75f, true},
                      FadeCase{"EndlessLoopAfterALongFrame", 1, 0, 1.5f, -1, 1, {7.0}, 1 - 1.0f / 1.5f, true},
                      FadeCase{"CountedLoopsPlayEachLoop", 1, 0, 1.5f, 2, 1, {2.25}, 0.5f, true},
                      FadeCase{"CountedLoopsEndAtTheTarget", 1, 0, 1.5f, 2, 1, {3.0}, 0, false},
                      FadeCase{"ZeroDurationJumpsToTheTarget", 1, 0.3f, 0, -1, 1, {Frame}, 0.3f, false}),
    [](const ::testing::TestParamInfo<FadeCase>& tested) { return tested.param.name; });

TEST_F(TweenTest, FirstStepComesInTheFrameAfterCreation)
{
    TweenHandle tween;
    imageObject->AddComponent<testing::UpdateHook>([&] {
        if (!tween.IsActive())
            tween = Tween::FadeAlpha(*image, 0, 1);
    });
    engine.RunFrame(0.25);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    engine.RunFrame(0.25);
    EXPECT_NEAR(Alpha(), 0.75f, 1e-4);
}

TEST_F(TweenTest, KillLeavesTheAlphaWhereItStands)
{
    for (int loops : {1, -1}) {
        image->SetColor(Color::White());
        TweenHandle tween = Tween::FadeAlpha(*image, 0, 1.0f).SetLoops(loops);
        engine.RunFrame(0.25);
        tween.Kill();
        EXPECT_FALSE(tween.IsActive());
        engine.RunFrame(0.5);
        engine.RunFrame(7.0);
        EXPECT_NEAR(Alpha(), 0.75f, 1e-4) << "loops " << loops;
        tween.Kill();
    }
}

TEST_F(TweenTest, CopiesOfAHandleReferToOneTween)
{
    TweenHandle tween = Tween::FadeAlpha(*image, 0, 1.0f);
    TweenHandle copy = tween;
    copy.SetLoops(-1);
    engine.RunFrame(1.25);
    EXPECT_TRUE(tween.IsActive());
    tween.Kill();
    EXPECT_FALSE(copy.IsActive());
}

TEST_F(TweenTest, DestroyedTargetEndsTheTween)
{
    TweenHandle tween = Tween::FadeAlpha(*image, 0, 1.5f).SetLoops(-1);
    engine.RunFrame(Frame);
    engine.Destroy(*imageObject);
    engine.RunFrame(Frame);
    EXPECT_FALSE(tween.IsActive());
    engine.RunFrame(Frame);
    tween.Kill();
    tween.SetLoops(3);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EmptyHandleDoesNothing)
{
    TweenHandle none;
    none.SetLoops(-1).Kill();
    EXPECT_FALSE(none.IsActive());
}

} // namespace
} // namespace platform
