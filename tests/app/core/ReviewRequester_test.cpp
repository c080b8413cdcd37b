/*
 * Runs the in-app review flow against a scripted review service and compares the log it leaves. A
 * request comes first and, if it succeeds, a launch that shows the prompt; each step logs its
 * result or its error. Nothing is reported until the rig runs frames, so the tests call
 * RequestReview, advance frames and then read the log.
 */
#include "app/core/ReviewRequester.h"

#include "tests/platform/review/ReviewTestRig.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace CoreV2::Core::Reviewer {
namespace {

using platform::review::ReviewErrorCode;
using platform::review::ReviewProfile;
using platform::testing::ReviewTestRig;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The prompt ends the flow by itself in the frame after it shows.
ReviewProfile Answering(ReviewErrorCode request, ReviewErrorCode launch)
{
    ReviewProfile profile;
    profile.request = request;
    profile.launch = launch;
    profile.promptSeconds = 0;
    return profile;
}

TEST(ReviewRequester, EachOutcomeWritesExactlyItsEntries)
{
    struct Case {
        const char* name;
        ReviewProfile profile;
        int launches;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"request fails",
         Answering(ReviewErrorCode::NetworkError, ReviewErrorCode::NoError),
         0,
         {"[error] Review flow info error! -> NetworkError"}},
        {"launch fails",
         Answering(ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow),
         1,
         {"[info] Review flow info -> ReviewInfo(flow 1)", "[error] Review flow result error! -> ErrorLaunchingFlow"}},
        {"success",
         Answering(ReviewErrorCode::NoError, ReviewErrorCode::NoError),
         1,
         {"[info] Review flow info -> ReviewInfo(flow 1)", "[info] Review flow result -> VoidResult"}},
    };
    for (const Case& c : cases) {
        // The rig and the log are new for each case, so flow numbers start at 1 again and the
        // counts belong to this case alone.
        ReviewTestRig rig(c.profile);
        LogCapture log;
        ReviewRequester::RequestReview();
        // The call only starts the flow; its outcome arrives in later frames, so the log must
        // still be empty here.
        EXPECT_THAT(log.Lines(), IsEmpty()) << c.name;
        rig.Frames(10);
        EXPECT_THAT(log.Lines(), ElementsAreArray(c.lines)) << c.name;
        EXPECT_EQ(rig.service.RequestCount(), 1) << c.name;
        // A failed request ends the flow before any launch, hence 0 launches in the first case and
        // 1 in the others, including the one whose launch fails.
        EXPECT_EQ(rig.service.LaunchCount(), c.launches) << c.name;
    }
}

TEST(ReviewRequester, LaunchReportsOnlyOnceThePromptHasClosed)
{
    ReviewProfile profile;
    // A negative time keeps the prompt open until it is tapped: after ten frames it still shows
    // and the launch has logged nothing.
    profile.promptSeconds = -1;
    ReviewTestRig rig(profile);
    LogCapture log;
    ReviewRequester::RequestReview();
    rig.Frames(10);
    EXPECT_TRUE(rig.service.Prompt().IsShowing());
    EXPECT_THAT(log.Lines(), ElementsAre("[info] Review flow info -> ReviewInfo(flow 1)"));
    ASSERT_TRUE(rig.Tap("ReviewStar5"));
    rig.Frames(1);
    EXPECT_THAT(log.Lines(), ElementsAre("[info] Review flow info -> ReviewInfo(flow 1)",
                                         "[info] Review flow result -> VoidResult"));
}

TEST(ReviewRequester, TwoPressesRunTwoIndependentFlows)
{
    ReviewTestRig rig(Answering(ReviewErrorCode::NoError, ReviewErrorCode::NoError));
    LogCapture log;
    ReviewRequester::RequestReview();
    ReviewRequester::RequestReview();
    rig.Frames(10);
    // Lines are counted instead of compared in sequence, so the two flows may interleave in any
    // order.
    EXPECT_EQ(log.Count(platform::LogLevel::Info, "Review flow info -> ReviewInfo(flow 1)"), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Info, "Review flow info -> ReviewInfo(flow 2)"), 1u);
    EXPECT_EQ(log.Count(platform::LogLevel::Info, "Review flow result -> VoidResult"), 2u);
    EXPECT_EQ(rig.service.LaunchCount(), 2);
}

} // namespace
} // namespace CoreV2::Core::Reviewer
