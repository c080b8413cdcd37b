/*
 * Checks how far scrolled content moves for drags, wheel steps and normalized positions, and where
 * it stops. The tests build a viewport and its content in a UiTestTree, drive them with queued
 * pointer events or direct calls, and read back the content's anchoredPosition. That position is
 * in units: y grows as the view moves down, and x falls as it moves right. The normalized form
 * runs from 0 to 1, with x at 0 for the left end and y at 1 for the top. Queued events take effect
 * when Deliver runs, either called directly or from a frame's input stage.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/UiTestTree.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::UiTestTree;

// Serves both units and normalized values. On a range of 1000 units a normalized error of 1e-3 is
// a whole unit, so the position is the stricter check.
constexpr float Near = 1e-3f;
// The viewport's centre in screen pixels; it spans 200x300 pixels (400x600 units) around it.
constexpr Vec2 ViewportCentre{270, 480};

// A 400x600 viewport in the middle of the canvas that scrolls a content anchored at its top-left corner.
struct Scroller {
    // Keeps raw pointers to components created in `tree`, so the tree has to outlive the Scroller.
    // The content gets no graphic of its own, which leaves the viewport's Image as the one thing
    // added here for a pointer to hit.
    Scroller(UiTestTree& tree, Vec2 contentSize, bool horizontal, bool vertical)
    {
        RectTransform& view = tree.AddRect("Viewport", tree.canvas, {400, 600});
        view.Owner().AddComponent<Image>();
        view.Owner().AddComponent<RectMask2D>();
        scroll = &view.Owner().AddComponent<ScrollRect>();
        content = &tree.AddRect("Content", view.Owner(), contentSize);
        // With anchors and pivot at the top left, {0, 0} puts the two top-left corners together. A
        // 1000x1600 content can then move between -600 and 0 in x and between 0 and 1000 in y.
        content->anchorMin = content->anchorMax = content->pivot = Vec2{0, 1};
        scroll->content = content;
        scroll->horizontal = horizontal;
        scroll->vertical = vertical;
    }

    ScrollRect* scroll;
    RectTransform* content;
};

void ExpectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, Near);
    EXPECT_NEAR(actual.y, expected.y, Near);
}

TEST(ScrollRect, DragMovesTheContentByThePointerInUnitsAndStopsAtTheEnds)
{
    struct Case {
        const char* name;
        bool horizontal;
        bool vertical;
        Vec2 contentSize;
        // Pointer moves in pixels, one per frame; a pixel is two units.
        std::vector<Vec2> moves;
        // Must not influence the result: the "long frames" case drags 2 x 100 pixels in frames of
        // 3 seconds and still expects 400 units.
        double frameSeconds;
        Vec2 position;
        Vec2 normalized;
    };
    // In the first case 200 pixels are 400 units of a range of 1600 - 600 = 1000, so the
    // normalized y is 1 - 400 / 1000 = 0.6. An axis with no room to scroll reports its start, 0
    // for x and 1 for y.
    const Case cases[] = {
        {"up within range", false, true, {400, 1600}, {{0, 200}}, 1.0 / 60, {0, 400}, {0, 0.6f}},
        {"up past the bottom end", false, true, {400, 1600}, {{0, 300}, {0, 400}}, 1.0 / 60, {0, 1000}, {0, 0}},
        {"back past the top", false, true, {400, 1600}, {{0, 200}, {0, -1000}}, 1.0 / 60, {0, 0}, {0, 1}},
        {"left within range", true, false, {1000, 600}, {{-100, 0}}, 1.0 / 60, {-200, 0}, {1.f / 3, 1}},
        {"right past the left end", true, false, {1000, 600}, {{150, 0}}, 1.0 / 60, {0, 0}, {0, 1}},
        {"diagonal on a horizontal scroller",
         true,
         false,
         {1000, 1600},
         {{-100, 100}},
         1.0 / 60,
         {-200, 0},
         {1.f / 3, 1}},
        {"diagonal clamped on one axis", true, true, {1000, 1600}, {{-60, -40}}, 1.0 / 60, {-120, 0}, {0.2f, 1}},
        {"content smaller than the viewport", true, true, {300, 400}, {{-50, 80}}, 1.0 / 60, {0, 0}, {0, 1}},
        {"long frames", false, true, {400, 1600}, {{0, 100}, {0, 100}}, 3.0, {0, 400}, {0, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        // Each frame delivers the queued events first and lays out afterwards. The lambdas refer
        // to `tree`, and the handles are declared after it, so they are destroyed before it.
        FrameStageHandle delivery = tree.engine.AddFrameStage(FrameStage::Input, [&] { tree.events.Deliver(); });
        FrameStageHandle layout = tree.engine.AddFrameStage(FrameStage::Render, [&] { tree.ui.Layout(); });
        Scroller s(tree, c.contentSize, c.horizontal, c.vertical);

        Vec2 pointer = ViewportCentre;
        // The press gets a frame of its own, so it has been delivered before the first move
        // arrives.
        tree.events.PointerDown(pointer);
        tree.engine.RunFrame(c.frameSeconds);
        for (Vec2 move : c.moves) {
            pointer = pointer + move;
            tree.events.PointerMove(pointer);
            tree.engine.RunFrame(c.frameSeconds);
        }
        tree.events.PointerUp(pointer);
        tree.engine.RunFrame(c.frameSeconds);

        ExpectNear(s.content->anchoredPosition, c.position);
        ExpectNear(s.scroll->NormalizedPosition(), c.normalized);
    }
}

TEST(ScrollRect, WheelStepsMoveTheContentByTheSensitivity)
{
    struct Case {
        const char* name;
        bool horizontal;
        bool vertical;
        Vec2 contentSize;
        float sensitivity;
        // Each entry is one wheel event; positive y is away from the user.
        std::vector<Vec2> steps;
        Vec2 position;
    };
    // The expected offset is steps times sensitivity: -3 x 40 moves the content 120 units. A
    // scroller that is only horizontal takes the plain wheel's y for x, so -2 x 40 gives x = -80.
    const Case cases[] = {
        {"towards the user scrolls down", false, true, {400, 1600}, 40, {{0, -3}}, {0, 120}},
        {"away from the user scrolls back up", false, true, {400, 1600}, 40, {{0, -3}, {0, 1}}, {0, 80}},
        {"up at the top stays", false, true, {400, 1600}, 40, {{0, 2}}, {0, 0}},
        {"down past the end stops there", false, true, {400, 1600}, 100, {{0, -20}}, {0, 1000}},
        {"plain wheel on a horizontal scroller", true, false, {1000, 600}, 40, {{0, -2}}, {-80, 0}},
        {"sideways wheel on a horizontal scroller", true, false, {1000, 600}, 40, {{1, 0}}, {-40, 0}},
        {"both axes", true, true, {1000, 1600}, 40, {{1, -1}}, {-40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        Scroller s(tree, c.contentSize, c.horizontal, c.vertical);
        s.scroll->scrollSensitivity = c.sensitivity;

        // The steps are delivered as one batch with no frame or layout after it, so moving and
        // clamping have to happen on delivery.
        for (Vec2 step : c.steps)
            tree.events.Scroll(ViewportCentre, step);
        tree.events.Deliver();

        ExpectNear(s.content->anchoredPosition, c.position);
    }
}

TEST(ScrollRect, NormalizedPositionSetsWhereTheContentSits)
{
    struct Case {
        const char* name;
        Vec2 contentSize;
        Vec2 set;
        Vec2 position;
        Vec2 normalized;
    };
    // A normalized y of 0.25 leaves 0.75 of the 1000-unit range above the view, hence 750. For x,
    // 0.5 of 600 gives -300.
    const Case cases[] = {
        {"a quarter from the bottom", {400, 1600}, {0, 0.25f}, {0, 750}, {0, 0.25f}},
        {"half way across", {1000, 600}, {0.5f, 1}, {-300, 0}, {0.5f, 1}},
        {"right bottom corner", {1000, 1600}, {1, 0}, {-600, 1000}, {1, 0}},
        {"out of range is clamped", {1000, 1600}, {-2, 7}, {0, 0}, {0, 1}},
        {"content that fits stays at its start", {300, 400}, {1, 0}, {0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTestTree tree;
        Scroller s(tree, c.contentSize, true, true);
        // Starts away from {0, 0}, so the cases that expect {0, 0} cannot pass just because
        // nothing moved.
        s.content->anchoredPosition = {-1, 1};

        s.scroll->SetNormalizedPosition(c.set);

        ExpectNear(s.content->anchoredPosition, c.position);
        ExpectNear(s.scroll->NormalizedPosition(), c.normalized);
        EXPECT_NEAR(s.scroll->HorizontalNormalizedPosition(), c.normalized.x, Near);
        EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), c.normalized.y, Near);
    }
}

TEST(ScrollRect, SingleAxisSettersLeaveTheOtherAxis)
{
    UiTestTree tree;
    Scroller s(tree, {1000, 1600}, true, true);

    // Each setter must keep what the other one set: 0.5 of 1000 is 500 down, and 0.25 of 600 is
    // -150 across.
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    s.scroll->SetHorizontalNormalizedPosition(0.25f);

    ExpectNear(s.content->anchoredPosition, {-150, 500});
}

TEST(ScrollRect, MeasuresAgainstTheViewportWhenOneIsSet)
{
    UiTestTree tree;
    // Taller than the viewport inside it, so the two give different ranges: 1600 - 600 = 1000
    // against the viewport, but 800 against the frame.
    RectTransform& frame = tree.AddRect("Frame", tree.canvas, {400, 800});
    auto& scroll = frame.Owner().AddComponent<ScrollRect>();
    RectTransform& view = tree.AddRect("Viewport", frame.Owner(), {400, 600});
    RectTransform& content = tree.AddRect("Content", view.Owner(), {400, 1600});
    content.anchorMin = content.anchorMax = content.pivot = Vec2{0, 1};
    scroll.content = &content;
    scroll.viewport = &view;

    scroll.SetVerticalNormalizedPosition(0);

    EXPECT_NEAR(content.anchoredPosition.y, 1000, Near);
}

TEST(ScrollRect, OnValueChangedReportsEachMoveAndNothingWhenTheContentStays)
{
    UiTestTree tree;
    Scroller s(tree, {400, 1600}, false, true);
    std::vector<float> reports;
    s.scroll->onValueChanged.AddListener([&](Vec2 normalized) { reports.push_back(normalized.y); });

    s.scroll->SetVerticalNormalizedPosition(0.5f);
    s.scroll->SetVerticalNormalizedPosition(0.5f);
    s.scroll->SetVerticalNormalizedPosition(1);
    // The content is back at the top, so this downward drag is clamped to no movement and must add
    // no report. Nor must the layout after it.
    PointerEventData downwards;
    downwards.delta = {0, -50};
    s.scroll->OnDrag(downwards);
    tree.ui.Layout();

    EXPECT_THAT(reports, ElementsAre(0.5f, 1.f));
}

TEST(ScrollRect, LayoutBringsContentThatShrankBackInRange)
{
    UiTestTree tree;
    Scroller s(tree, {400, 1600}, false, true);
    s.scroll->SetVerticalNormalizedPosition(0);

    // The range drops from 1000 to 400, which leaves the old offset of 1000 beyond the end. Layout
    // pulls it back to 400, still the bottom.
    s.content->sizeDelta.y = 1000;
    tree.ui.Layout();

    EXPECT_NEAR(s.content->anchoredPosition.y, 400, Near);
    EXPECT_NEAR(s.scroll->VerticalNormalizedPosition(), 0, Near);
}

} // namespace
} // namespace platform
