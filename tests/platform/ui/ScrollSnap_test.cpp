/*
 * Checks a carousel that keeps one panel centred: where panels are placed, what a drag, a tap or
 * GoToPanel brings to the middle, and what is reported. A typical test configures the carousel
 * through MakeCarousel's callback, attaches a CentredLog, gives input, runs frames until the glide
 * ends, then compares offsets and reports. Offsets and drags are in pixels from the centre,
 * whereas panelSpacing is in units, two to a pixel. A report pairs the new index with the previous
 * one. Added panels are in place at once, while removed ones are destroyed by the next frame.
 */
#include "platform/ui/ScrollSnap.h"

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TransitionEffectBase.h"
#include "support/LogCapture.h"
#include "tests/platform/ui/CarouselScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

using testing::CarouselScene;
using testing::CentredLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reports = std::vector<std::pair<int, int>>;

constexpr double Frame = CarouselScene::Frame;
// In pixels, like Offset and Drag. It is also the distance between neighbouring panels when
// panelSpacing is 0.
constexpr float W = CarouselScene::Width;

// GoogleTest makes a new fixture for each test, so each one starts with its own scene.
class ScrollSnapTest : public ::testing::Test, public CarouselScene {};

// Mixes two scales: panelSpacing is in units and offsets are in pixels, so a spacing of 900 puts
// the panels 450 apart.
struct PlacementCase {
    int startingPanel;
    float panelSpacing;
    int centred;
    std::vector<float> offsets;
};

// Adds only the parameter interface, because ScrollSnapTest already derives from ::testing::Test
// and TestWithParam would bring in that base a second time.
class ScrollSnapPlacement : public ScrollSnapTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ScrollSnapPlacement, PlacesPanelsOneSpacingApartAroundTheStartingPanel)
{
    const PlacementCase& c = GetParam();
    ScrollSnap& carousel = MakeCarousel(3, std::function<void(ScrollSnap&)>([&](ScrollSnap& s) {
                                            s.startingPanel = c.startingPanel;
                                            s.panelSpacing = c.panelSpacing;
                                        }));
    // Attached once the carousel exists, so it sees reports made from here on. Just standing at
    // the starting panel must not produce one.
    CentredLog log(carousel);
    // The first pass looks before any frame has run, so placement cannot wait for an update. The
    // second makes sure that a frame does not shift the panels.
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(carousel.CenteredPanel(), c.centred);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Offset(*carousel.Panel(i)), c.offsets[i], 1e-3) << "panel " << i << ", frame " << frame;
        engine.RunFrame(Frame);
    }
    EXPECT_THAT(log.reports, IsEmpty());
}

// A starting panel out of range is clamped: 7 becomes 2, the last of three, and -3 becomes 0. In
// the third case the panels to the left lie at -2 x 450 and -450.
INSTANTIATE_TEST_SUITE_P(, ScrollSnapPlacement,
                         ::testing::Values(PlacementCase{0, 0, 0, {0, W, 2 * W}}, PlacementCase{1, 0, 1, {-W, 0, W}},
                                           PlacementCase{2, 900, 2, {-900, -450, 0}},
                                           PlacementCase{7, 0, 2, {-2 * W, -W, 0}},
                                           PlacementCase{-3, 0, 0, {0, W, 2 * W}}));

// A negative dx drags the panels left, towards higher indices. The reports list is empty when the
// same panel stays centred.
struct DragCase {
    int startingPanel;
    float dx;
    int centred;
    Reports reports;
};

class ScrollSnapDrag : public ScrollSnapTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollSnapDrag, ReleasedDragSnapsToTheNearestPanelAndReportsItOnce)
{
    const DragCase& c = GetParam();
    ScrollSnap& carousel =
        MakeCarousel(3, std::function<void(ScrollSnap&)>([&](ScrollSnap& s) { s.startingPanel = c.startingPanel; }));
    CentredLog log(carousel);

    Drag(c.dx);
    Settle();
    EXPECT_EQ(carousel.CenteredPanel(), c.centred);
    EXPECT_NEAR(Offset(*carousel.Panel(c.centred)), 0, 1e-3);
    EXPECT_EQ(log.reports, c.reports);
    // Settling again must add nothing, since a carousel at rest has no change to report.
    Settle();
    EXPECT_EQ(log.reports, c.reports);
}

// Half way to the next panel lies between 200 and 300 pixels, so -200 falls back and -300 moves
// on. A long drag can pass a panel, as -1300 does, and still reports only the final one. Pulling
// beyond either end, by 400 or -5000, comes back to the end panel.
INSTANTIATE_TEST_SUITE_P(, ScrollSnapDrag,
                         ::testing::Values(DragCase{0, -300, 1, {{1, 0}}}, DragCase{0, -200, 0, {}},
                                           DragCase{1, 300, 0, {{0, 1}}}, DragCase{0, 400, 0, {}},
                                           DragCase{0, -1300, 2, {{2, 0}}}, DragCase{0, -5000, 2, {{2, 0}}}));

TEST_F(ScrollSnapTest, DraggedPanelsFollowTheFingerUntilReleased)
{
    ScrollSnap& carousel = MakeCarousel(3);
    // 200 pixels is too little to change panels, so a carousel that snapped while still held would
    // pull back towards 0 in the two frames below.
    Press(-200);
    engine.RunFrame(Frame);
    engine.RunFrame(Frame);
    EXPECT_NEAR(Offset(*carousel.Panel(0)), -200, 1e-3);
    EXPECT_NEAR(Offset(*carousel.Panel(1)), W - 200, 1e-3);
}

TEST_F(ScrollSnapTest, GoToPanelGlidesThereAndReportsNewAndPrevious)
{
    ScrollSnap& carousel = MakeCarousel(3);
    CentredLog log(carousel);

    // After one frame the panel must be strictly between its old place and the centre, which
    // proves a glide rather than a jump. The report waits until the panel arrives.
    carousel.GoToPanel(2);
    engine.RunFrame(Frame);
    float offset = Offset(*carousel.Panel(2));
    EXPECT_GT(offset, 0);
    EXPECT_LT(offset, 2 * W);
    EXPECT_THAT(log.reports, IsEmpty());

    Settle();
    EXPECT_EQ(carousel.CenteredPanel(), 2);
    EXPECT_NEAR(Offset(*carousel.Panel(2)), 0, 1e-3);
    EXPECT_EQ(log.reports, (Reports{{2, 0}}));

    // Panel 2 is already centred, so this adds no report, and the next entry is the move from 2 to
    // 0.
    carousel.GoToPanel(2);
    Settle();
    carousel.GoToPanel(0);
    Settle();
    EXPECT_EQ(log.reports, (Reports{{2, 0}, {0, 2}}));
}

TEST_F(ScrollSnapTest, GoToPanelOutOfRangeIsLoggedAndIgnored)
{
    ScrollSnap& carousel = MakeCarousel(3);
    CentredLog log(carousel);
    LogCapture captured;
    // These are the nearest invalid indices on either side of 0 to 2, and each call has to log its
    // own warning.
    for (int index : {-1, 3}) {
        carousel.GoToPanel(index);
        Settle(10);
    }
    EXPECT_EQ(captured.Count(LogLevel::Warning, "has no panel"), 2u);
    EXPECT_EQ(carousel.CenteredPanel(), 0);
    EXPECT_THAT(log.reports, IsEmpty());
}

TEST_F(ScrollSnapTest, LongFrameNeitherOvershootsTheSnapNorBreaksADrag)
{
    ScrollSnap& carousel = MakeCarousel(3);
    CentredLog log(carousel);

    carousel.GoToPanel(2);
    // One step of 7 seconds covers far more than the glide needs. It must end exactly on the panel
    // and still report it.
    engine.RunFrame(7.0);
    EXPECT_NEAR(Offset(*carousel.Panel(2)), 0, 1e-3);
    EXPECT_EQ(log.reports, (Reports{{2, 0}}));

    // While the press is held, elapsed time must not move the panel away from 300 pixels. On
    // release panel 1 is nearer than panel 2, and a single long frame completes that snap.
    Press(300);
    engine.RunFrame(7.0);
    engine.RunFrame(7.0);
    EXPECT_NEAR(Offset(*carousel.Panel(2)), 300, 1e-3);
    Release();
    engine.RunFrame(7.0);
    EXPECT_NEAR(Offset(*carousel.Panel(1)), 0, 1e-3);
    EXPECT_EQ(log.reports, (Reports{{2, 0}, {1, 2}}));
}

TEST_F(ScrollSnapTest, AddsAndRemovesPanelsAtTheBack)
{
    ScrollSnap& carousel = MakeCarousel(2);
    // The new panel is counted and placed 2 * W from the centre before any frame runs.
    GameObject& copy = carousel.AddToBack(
        Template(R"({"name": "Copy", "components": [{"type": "RectTransform"}, {"type": "Image"}]})"));
    EXPECT_EQ(carousel.NumberOfPanels(), 3);
    EXPECT_EQ(carousel.Panel(2), &copy);
    EXPECT_NEAR(Offset(copy), 2 * W, 1e-3);

    GameObject& made = AddPanel();
    // Unlike AddToBack, which makes its object from a template, Add takes an object that already
    // exists, and that object must be a child of the content.
    carousel.Add(made);
    EXPECT_EQ(carousel.NumberOfPanels(), 4);
    EXPECT_NEAR(Offset(made), 3 * W, 1e-3);

    // Removal happens in two steps. The object leaves the panel list and turns inactive at once,
    // but is destroyed only by the next frame, so `made` can still be read until RunFrame.
    Weak<GameObject> removed(&made);
    carousel.RemoveFromBack();
    EXPECT_EQ(carousel.NumberOfPanels(), 3);
    EXPECT_EQ(carousel.Panel(3), nullptr);
    EXPECT_FALSE(made.ActiveSelf());
    engine.RunFrame(Frame);
    EXPECT_TRUE(removed.IsEmpty());

    // Emptying the carousel in one go, as a page that rebuilds its gallery does.
    while (carousel.NumberOfPanels() > 0)
        carousel.RemoveFromBack();
    // Removing from an empty carousel does nothing. With no panels the centred index is -1, and
    // the first panel added afterwards is centred without a glide.
    carousel.RemoveFromBack();
    engine.RunFrame(Frame);
    EXPECT_EQ(content->Owner().ChildCount(), 0u);
    EXPECT_EQ(carousel.CenteredPanel(), -1);
    carousel.Add(AddPanel());
    EXPECT_EQ(carousel.CenteredPanel(), 0);
    EXPECT_NEAR(Offset(*carousel.Panel(0)), 0, 1e-3);
}

TEST_F(ScrollSnapTest, AddingAnObjectOutsideTheContentIsLoggedAndIgnored)
{
    ScrollSnap& carousel = MakeCarousel(2);
    LogCapture captured;
    // Created under the viewport, not the content, so Add must log an error and leave the count at
    // 2.
    carousel.Add(engine.CreateObject("Stray", viewport));
    EXPECT_EQ(carousel.NumberOfPanels(), 2);
    EXPECT_EQ(captured.Count(LogLevel::Error, "child of the carousel's content"), 1u);
}

TEST_F(ScrollSnapTest, RemovingTheCentredBackPanelGlidesToTheNewBackAndReportsIt)
{
    ScrollSnap& carousel =
        MakeCarousel(3, std::function<void(ScrollSnap&)>([](ScrollSnap& s) { s.startingPanel = 2; }));
    CentredLog log(carousel);
    // The centred panel itself goes away, so the carousel has to choose the new last one. The
    // report {1, 2} names an index that no longer has a panel, so a listener must not count on
    // finding the previous one.
    carousel.RemoveFromBack();
    Settle();
    EXPECT_EQ(carousel.CenteredPanel(), 1);
    EXPECT_NEAR(Offset(*carousel.Panel(1)), 0, 1e-3);
    EXPECT_EQ(log.reports, (Reports{{1, 2}}));
}

TEST_F(ScrollSnapTest, PaginationHasOneDotPerPanelAndSelectsTheCentredOnesDot)
{
    GameObject& dotsObject = engine.CreateObject("Pagination", viewport);
    auto& dots = dotsObject.AddComponent<RectTransform>();
    ScrollSnap& carousel =
        MakeCarousel(3, std::function<void(ScrollSnap&)>([&](ScrollSnap& s) {
                         s.pagination = &dots;
                         s.paginationDotTemplate = Template(
                             R"({"name": "Dot", "components": [{"type": "RectTransform"}, {"type": "Image"}]})");
                     }));
    // Reads the dots in child order, which has to match panel order for the expectations below.
    auto alphas = [&] {
        std::vector<float> result;
        for (size_t i = 0; i < dotsObject.ChildCount(); ++i)
            result.push_back(dotsObject.Child(i).GetComponent<Image>()->GetColor().a);
        return result;
    };
    EXPECT_THAT(alphas(), ElementsAre(1, carousel.unselectedDotAlpha, carousel.unselectedDotAlpha));

    carousel.AddToBack(Template(R"({"name": "Copy", "components": [{"type": "RectTransform"}]})"));
    // The fourth dot appears as soon as the panel is added. The two removals need a frame before
    // the child count drops to 4 - 2 = 2.
    EXPECT_EQ(dotsObject.ChildCount(), 4u);
    carousel.RemoveFromBack();
    carousel.RemoveFromBack();
    engine.RunFrame(Frame);
    EXPECT_EQ(dotsObject.ChildCount(), 2u);

    carousel.GoToPanel(1);
    Settle();
    EXPECT_THAT(alphas(), ElementsAre(carousel.unselectedDotAlpha, 1));
}

TEST_F(ScrollSnapTest, PaginationDotsWithAToggleAreSwitchedOnForTheCentredPanelOnly)
{
    GameObject& dotsObject = engine.CreateObject("Pagination", viewport);
    auto& dots = dotsObject.AddComponent<RectTransform>();
    ScrollSnap& carousel = MakeCarousel(3, std::function<void(ScrollSnap&)>([&](ScrollSnap& s) {
                                            s.pagination = &dots;
                                            s.paginationDotTemplate =
                                                Template(R"({"name": "Dot", "components": [{"type": "RectTransform"},
            {"type": "Image", "color": "#ffffff80"}, {"type": "Toggle"}]})");
                                        }));
    auto states = [&] {
        std::vector<bool> result;
        for (size_t i = 0; i < dotsObject.ChildCount(); ++i)
            result.push_back(dotsObject.Child(i).GetComponent<Toggle>()->IsOn());
        return result;
    };
    // Dots that have a Toggle show the selection through its state instead of their alpha.
    EXPECT_THAT(states(), ElementsAre(true, false, false));
    Drag(-300);
    Settle();
    EXPECT_EQ(carousel.CenteredPanel(), 1);
    EXPECT_THAT(states(), ElementsAre(false, true, false));
    // Dot 0 has been selected and deselected by now, yet it keeps the template's alpha of 0x80,
    // which is 128 / 255. The carousel must not fade dots that have a Toggle.
    EXPECT_NEAR(dotsObject.Child(0).GetComponent<Image>()->GetColor().a, 128.f / 255, 1e-6);
}

TEST_F(ScrollSnapTest, TappingADotWithAButtonGlidesToItsPanel)
{
    GameObject& dotsObject = engine.CreateObject("Pagination", viewport);
    auto& dots = dotsObject.AddComponent<RectTransform>();
    ScrollSnap& carousel = MakeCarousel(3, std::function<void(ScrollSnap&)>([&](ScrollSnap& s) {
                                            s.pagination = &dots;
                                            s.paginationDotTemplate =
                                                Template(R"({"name": "Dot", "components": [{"type": "RectTransform"},
            {"type": "Image"}, {"type": "Button"}, {"type": "Toggle"}]})");
                                        }));
    CentredLog centred(carousel);
    // Calls the button directly, so no pointer position is involved. The glide from 0 to 2 passes
    // panel 1, but only the arrival at 2 is reported.
    dotsObject.Child(2).GetComponent<Button>()->Press();
    Settle();
    EXPECT_EQ(carousel.CenteredPanel(), 2);
    EXPECT_THAT(centred.reports, ElementsAre(std::pair{2, 0}));
    EXPECT_TRUE(dotsObject.Child(2).GetComponent<Toggle>()->IsOn());
    dotsObject.Child(0).GetComponent<Button>()->Press();
    Settle();
    EXPECT_EQ(carousel.CenteredPanel(), 0);
}

TEST_F(ScrollSnapTest, TappingANeighbourShowingAtTheSideGlidesToIt)
{
    // Panels 400 pixels wide, 440 apart: the neighbour's edge shows in the viewport's last 30 pixels.
    ScrollSnap& carousel =
        MakeCarousel(3, std::function<void(ScrollSnap&)>([](ScrollSnap& s) { s.panelSpacing = 880; }));
    CentredLog centred(carousel);
    struct Case {
        const char* name;
        Vec2 at;
        int centred;
    };
    // The cases share one carousel and must run in this order, as each starts from the panel the
    // last one left centred. With the centre at x = 270 the middle panel covers 70 to 470 and its
    // right neighbour starts at 510, so 490 hits the gap and 525 the neighbour. Once panel 1 is
    // centred, panel 0 ends at 30, so 15 hits it.
    const Case cases[] = {
        {"the centred panel stays", Centre(), 0},
        {"between two panels nothing moves", {490, 480}, 0},
        {"the right neighbour comes to the centre", {525, 480}, 1},
        {"and then the left one", {15, 480}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->PointerDown(c.at);
        events->PointerUp(c.at);
        Settle();
        EXPECT_EQ(carousel.CenteredPanel(), c.centred);
    }
    EXPECT_THAT(centred.reports, ElementsAre(std::pair{1, 0}, std::pair{0, 1}));
}

// Sets the panel's alpha to the effect's value, so that the value can be read back.
class AlphaProbe : public TransitionEffectBase {
public:
    // Only the alpha changes. The value is 1 for a panel at the centre and falls to 0 for one a
    // full panel away.
    void OnTransition(Graphic& graphic, float value) override { graphic.SetColor(graphic.GetColor().WithAlpha(value)); }
};

TEST_F(ScrollSnapTest, TransitionEffectsGetEachPanelsGraphicWithItsDistanceEveryFrame)
{
    ScrollSnap& carousel =
        MakeCarousel(3, std::function<void(ScrollSnap&)>([](ScrollSnap& s) { s.startingPanel = 1; }));
    // Added after the carousel was made, so the effect must be picked up by a later frame.
    viewport->AddComponent<AlphaProbe>();
    auto alphas = [&] {
        std::vector<float> result;
        for (int i = 0; i < 3; ++i)
            result.push_back(carousel.Panel(i)->GetComponent<Image>()->GetColor().a);
        return result;
    };
    engine.RunFrame(Frame);
    EXPECT_THAT(alphas(), ElementsAre(0, 1, 0));

    // A quarter of a panel to the left.
    Press(-W / 4);
    engine.RunFrame(Frame);
    // The panels are now 1.25, 0.25 and 0.75 panel widths from the centre. The value is one minus
    // that distance and not below 0, which gives 0, 0.75 and 0.25.
    std::vector<float> dragged = alphas();
    EXPECT_NEAR(dragged[0], 0, 1e-4);
    EXPECT_NEAR(dragged[1], 0.75f, 1e-4);
    EXPECT_NEAR(dragged[2], 0.25f, 1e-4);
}

TEST_F(ScrollSnapTest, MissingContentIsLoggedOnce)
{
    LogCapture captured;
    GameObject& bare = engine.CreateObject("Bare", viewport);
    bare.AddComponent<RectTransform>();
    ScrollSnap& carousel = bare.AddComponent<ScrollSnap>();
    // Several frames and two calls follow, and the error must still be logged just once. Without
    // content the carousel counts as having no panels.
    Settle(3);
    carousel.GoToPanel(0);
    carousel.RemoveFromBack();
    EXPECT_EQ(carousel.NumberOfPanels(), 0);
    EXPECT_EQ(captured.Count(LogLevel::Error, "has no content"), 1u);
}

} // namespace
} // namespace platform
