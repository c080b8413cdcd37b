#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestTree.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::UiTestTree;

constexpr float Near = 1e-3f;

// A 300x300 list whose vertical layout group prefers 130x520: padding 5 at the sides, 20 on top and 30 below,
// rows of 100x100, 120x150 and 80x200, 10 apart, each keeping its own size.
struct FittedList {
    explicit FittedList(UiTestTree& tree)
    {
        rect = &tree.AddRect("List", tree.canvas, {300, 300});
        auto& group = rect->Owner().AddComponent<VerticalLayoutGroup>();
        group.padding = {5, 5, 20, 30};
        group.spacing = 10;
        group.childControlWidth = group.childControlHeight = false;
        fitter = &rect->Owner().AddComponent<ContentSizeFitter>();
        tree.AddRect("Row0", rect->Owner(), {100, 100});
        middleRow = &tree.AddRect("Row1", rect->Owner(), {120, 150}).Owner();
        tree.AddRect("Row2", rect->Owner(), {80, 200});
    }

    RectTransform* rect;
    ContentSizeFitter* fitter;
    GameObject* middleRow;
};

void ExpectSize(const RectTransform& rect, Vec2 expected)
{
    EXPECT_NEAR(rect.Size().x, expected.x, Near);
    EXPECT_NEAR(rect.Size().y, expected.y, Near);
}

TEST(ContentSizeFitter, FitsEachPreferredAxisToTheLayoutGroup)
{
    struct Case {
        FitMode horizontal;
        FitMode vertical;
        Vec2 size;
    };
    const Case cases[] = {
        {FitMode::Unconstrained, FitMode::Unconstrained, {300, 300}},
        {FitMode::PreferredSize, FitMode::Unconstrained, {130, 300}},
        {FitMode::Unconstrained, FitMode::PreferredSize, {300, 520}},
        {FitMode::PreferredSize, FitMode::PreferredSize, {130, 520}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        UiTestTree tree;
        FittedList list(tree);
        list.fitter->horizontalFit = c.horizontal;
        list.fitter->verticalFit = c.vertical;

        tree.ui.Layout();

        ExpectSize(*list.rect, c.size);
    }
}

TEST(ContentSizeFitter, MeasuresAgainEachPassWhileEnabled)
{
    UiTestTree tree;
    FittedList list(tree);
    list.fitter->verticalFit = FitMode::PreferredSize;
    tree.ui.Layout();

    list.middleRow->SetActive(false);
    tree.ui.Layout();
    EXPECT_NEAR(list.rect->Size().y, 520 - 150 - 10, Near);

    list.fitter->SetEnabled(false);
    list.middleRow->SetActive(true);
    tree.ui.Layout();
    EXPECT_NEAR(list.rect->Size().y, 360, Near);

    list.fitter->SetEnabled(true);
    tree.ui.Layout();
    EXPECT_NEAR(list.rect->Size().y, 520, Near);
}

TEST(ContentSizeFitter, KeepsStretchedAnchors)
{
    UiTestTree tree;
    RectTransform& parent = tree.AddRect("Parent", tree.canvas, {400, 800});
    RectTransform& rect = tree.AddRect("List", parent.Owner(), {0, 300});
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.Owner().AddComponent<HorizontalLayoutGroup>();
    tree.AddRect("Cell", rect.Owner(), {130, 40});
    auto& fitter = rect.Owner().AddComponent<ContentSizeFitter>();
    fitter.horizontalFit = FitMode::PreferredSize;

    tree.ui.Layout();

    EXPECT_EQ(rect.anchorMax.x, 1);
    ExpectSize(rect, {130, 300});
}

TEST(ContentSizeFitter, MeasuresChildrenAfterTheirOwnFittersRan)
{
    UiTestTree tree;
    RectTransform& list = tree.AddRect("List", tree.canvas, {300, 300});
    auto& listGroup = list.Owner().AddComponent<VerticalLayoutGroup>();
    // The row's current rectangle is measured, so it must already be fitted.
    listGroup.childControlWidth = listGroup.childControlHeight = false;
    list.Owner().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    RectTransform& row = tree.AddRect("Row", list.Owner(), {10, 10});
    row.Owner().AddComponent<HorizontalLayoutGroup>();
    auto& rowFitter = row.Owner().AddComponent<ContentSizeFitter>();
    rowFitter.horizontalFit = rowFitter.verticalFit = FitMode::PreferredSize;
    tree.AddRect("Cell0", row.Owner(), {60, 40});
    tree.AddRect("Cell1", row.Owner(), {70, 30});

    tree.ui.Layout();

    ExpectSize(row, {130, 40});
    EXPECT_NEAR(list.Size().y, 40, Near);
}

} // namespace
} // namespace platform
