/*
 * Drives the in-app rating flow from request to launch, using a test rig that runs the engine
 * frame by frame and taps controls by name. A ReviewManager is made on the spot and reaches the
 * rig's service without being handed it, so the rig must exist first. Requesting yields a
 * ReviewInfo, launching with it opens the prompt, and the outcome arrives through a shared
 * ReviewOperation one frame after its cause. The closing tests use managers and operations without
 * a rig.
 */
#include "platform/review/ReviewService.h"

#include "platform/review/ReviewManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/platform/review/ReviewTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::review {
namespace {

using platform::testing::PromptUntilTapped;
using platform::testing::ReviewTestRig;

// A page sorting as high as the test ads, covered by a button.
Button& AddPage(Engine& engine)
{
    GameObject& page = engine.CreateObject("Page");
    page.AddComponent<RectTransform>();
    page.AddComponent<Canvas>().sortingOrder = 30000;
    GameObject& cover = engine.CreateObject("PageButton", &page);
    auto& rect = cover.AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over its whole parent.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    cover.AddComponent<Image>();
    return cover.AddComponent<Button>();
}

// A flow's review-info object, requested and delivered.
ReviewInfo RequestInfo(ReviewTestRig& rig)
{
    // Runs one frame to get its answer, so a prompt already on screen ages by that frame too. A
    // failed request gives an empty ReviewInfo, which a later launch turns down with
    // InvalidRequest.
    auto request = ReviewManager().RequestReviewFlow();
    rig.Frames(1);
    EXPECT_TRUE(request->IsDone());
    return request->IsDone() && request->Error() == ReviewErrorCode::NoError ? request->GetResult() : ReviewInfo{};
}

TEST(ReviewService, RequestCompletesInTheNextFrameWithTheProfilesAnswer)
{
    const ReviewErrorCode cases[] = {ReviewErrorCode::NoError, ReviewErrorCode::NetworkError,
                                     ReviewErrorCode::PlayStoreNotFound};
    for (ReviewErrorCode code : cases) {
        ReviewProfile profile;
        profile.request = code;
        ReviewTestRig rig(profile);
        // The manager is a temporary; the shared operation outlives it and is completed by the
        // service.
        auto request = ReviewManager().RequestReviewFlow();
        EXPECT_FALSE(request->IsDone()) << ToString(code);
        rig.Frames(1);
        ASSERT_TRUE(request->IsDone()) << ToString(code);
        EXPECT_EQ(request->Error(), code);
        if (code == ReviewErrorCode::NoError) {
            // An issued info has an id other than zero, which sets it apart from a default one.
            EXPECT_NE(request->GetResult().Id(), 0u);
        }
        EXPECT_FALSE(rig.service.Prompt().IsShowing());
    }
}

TEST(ReviewService, ACompletionNeverArrivesInTheFrameThatAskedForIt)
{
    // Asked from a tap, which the event system handles in the same input phase just before the service delivers.
    ReviewTestRig rig;
    std::shared_ptr<ReviewOperation<ReviewInfo>> request;
    AddPage(rig.engine).onClick.AddListener([&request] { request = ReviewManager().RequestReviewFlow(); });
    ASSERT_TRUE(rig.Tap("PageButton"));
    ASSERT_TRUE(request);
    // If the service delivered whatever was waiting, the request would be complete before the
    // tap's own frame had ended.
    EXPECT_FALSE(request->IsDone());
    rig.Frames(1);
    EXPECT_TRUE(request->IsDone());
}

TEST(ReviewService, LaunchShowsThePromptUntilItIsTappedAndReportsInTheNextFrame)
{
    struct Case {
        const char* control;
        int stars;
    };
    // The control that declines counts as a rating of zero, and its flow still ends with NoError.
    const Case cases[] = {{"ReviewStar1", 1}, {"ReviewStar5", 5}, {"ReviewNotNowButton", 0}};
    for (const Case& c : cases) {
        ReviewTestRig rig(PromptUntilTapped());
        ReviewInfo info = RequestInfo(rig);
        auto launch = ReviewManager().LaunchReviewFlow(info);
        EXPECT_TRUE(rig.service.Prompt().IsShowing()) << c.control;
        // Five seconds without a tap must not end a prompt that waits for one.
        rig.Run(5);
        EXPECT_FALSE(launch->IsDone()) << c.control;
        ASSERT_TRUE(rig.Tap(c.control)) << c.control;
        // The tap hides the prompt at once, but the caller hears of it only a frame later.
        EXPECT_FALSE(rig.service.Prompt().IsShowing()) << c.control;
        EXPECT_FALSE(launch->IsDone()) << c.control;
        rig.Frames(1);
        ASSERT_TRUE(launch->IsDone()) << c.control;
        EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError) << c.control;
        EXPECT_EQ(rig.service.LastRating(), c.stars) << c.control;
    }
}

TEST(ReviewService, PromptCoversThePagesAndTheAdsBeneathIt)
{
    ReviewTestRig rig(PromptUntilTapped());
    int pageTaps = 0;
    AddPage(rig.engine).onClick.AddListener([&pageTaps] { ++pageTaps; });
    auto launch = ReviewManager().LaunchReviewFlow(RequestInfo(rig));
    // Tap returns false because the prompt is in front of the button. Once a star has closed the
    // prompt, the same tap gets through, which leaves the page with one tap in total.
    EXPECT_FALSE(rig.Tap("PageButton"));
    EXPECT_TRUE(rig.Tap("ReviewStar4"));
    EXPECT_TRUE(rig.Tap("PageButton"));
    EXPECT_EQ(pageTaps, 1);
}

TEST(ReviewService, PromptEndsTheFlowByItselfWhenItsTimeIsUp)
{
    ReviewProfile profile;
    profile.promptSeconds = 1;
    ReviewTestRig rig(profile);
    auto launch = ReviewManager().LaunchReviewFlow(RequestInfo(rig));
    rig.Run(0.5);
    EXPECT_TRUE(rig.service.Prompt().IsShowing());
    // Brings the time to 1.5 seconds, past the one-second limit with frames to spare for the
    // report.
    rig.Run(1);
    EXPECT_FALSE(rig.service.Prompt().IsShowing());
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(rig.service.LastRating(), 0);
}

TEST(ReviewService, LaunchesThatFailShowNoPromptAndReportTheirCode)
{
    struct Case {
        const char* name;
        ReviewErrorCode profileLaunch;
        bool issuedInfo;
        ReviewErrorCode expected;
    };
    // Each case has one cause of failure: the first pairs a valid info with a failing profile, the
    // second a willing profile with an empty info.
    const Case cases[] = {
        {"profile error", ReviewErrorCode::ErrorLaunchingFlow, true, ReviewErrorCode::ErrorLaunchingFlow},
        {"info never issued", ReviewErrorCode::NoError, false, ReviewErrorCode::InvalidRequest},
    };
    for (const Case& c : cases) {
        ReviewProfile profile = PromptUntilTapped();
        profile.launch = c.profileLaunch;
        ReviewTestRig rig(profile);
        ReviewInfo info = c.issuedInfo ? RequestInfo(rig) : ReviewInfo{};
        auto launch = ReviewManager().LaunchReviewFlow(info);
        EXPECT_FALSE(rig.service.Prompt().IsShowing()) << c.name;
        // A refusal is held back for a frame just like a success, so callers can attach listeners
        // before it arrives.
        EXPECT_FALSE(launch->IsDone()) << c.name;
        rig.Frames(1);
        ASSERT_TRUE(launch->IsDone()) << c.name;
        EXPECT_EQ(launch->Error(), c.expected) << c.name;
    }
}

TEST(ReviewService, ASecondLaunchWhileThePromptIsUpSucceedsWithoutASecondPrompt)
{
    ReviewTestRig rig(PromptUntilTapped());
    auto first = ReviewManager().LaunchReviewFlow(RequestInfo(rig));
    // RequestInfo runs its frame while the first prompt is up, so requests are still answered
    // during a launch.
    auto second = ReviewManager().LaunchReviewFlow(RequestInfo(rig));
    rig.Frames(1);
    ASSERT_TRUE(second->IsDone());
    EXPECT_EQ(second->Error(), ReviewErrorCode::NoError);
    // The second launch completes on its own; the first stays open until its prompt is dealt with.
    // Both are counted.
    EXPECT_FALSE(first->IsDone());
    EXPECT_TRUE(rig.service.Prompt().IsShowing());
    EXPECT_EQ(rig.service.LaunchCount(), 2);
}

TEST(ReviewManager, WithoutAServiceOperationsReportThatNoStoreIsThere)
{
    // No rig is made here, so there is no service to deliver later and both operations must be
    // complete on return, without a frame being run.
    ReviewManager client;
    auto request = client.RequestReviewFlow();
    auto launch = client.LaunchReviewFlow(ReviewInfo(1));
    ASSERT_TRUE(request->IsDone());
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::PlayStoreNotFound);
    EXPECT_EQ(launch->Error(), ReviewErrorCode::PlayStoreNotFound);
}

TEST(ReviewOperation, ListenersRunOnceWhenItCompletesOrAtOnceWhenAddedLater)
{
    ReviewOperation<ReviewInfo> operation;
    int early = 0;
    int late = 0;
    operation.OnCompleted([&early](const auto&) { ++early; });
    EXPECT_EQ(early, 0);
    operation.Complete(ReviewErrorCode::NoError, ReviewInfo(7));
    // Runs inside OnCompleted itself, since the operation is already complete, and can read the
    // result at that point.
    operation.OnCompleted([&late](const auto& done) {
        ++late;
        EXPECT_EQ(done.GetResult().Id(), 7u);
    });
    // Adding the late listener must not run the early one a second time.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST(ReviewOperation, ListenersReleaseWhatTheyHoldOnceTheyHaveRun)
{
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    ReviewOperation<VoidResult> operation;
    operation.OnCompleted([held](const auto&) {});
    // Leaves the copy inside the listener as the only owner, so `watch` follows the listener's
    // lifetime.
    held.reset();
    EXPECT_FALSE(watch.expired());
    operation.Complete(ReviewErrorCode::NoError);
    // The operation is still alive here, so the value can only have gone because Complete dropped
    // the listener. Without that, a listener holding its own operation would keep both alive for
    // good.
    EXPECT_TRUE(watch.expired());
}

} // namespace
} // namespace platform::review
