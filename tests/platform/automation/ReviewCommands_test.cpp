#include "platform/automation/ReviewCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/log/MemoryLogSink.h"
#include "platform/review/ReviewManager.h"
#include "tests/platform/review/ReviewTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace platform {
namespace {

using review::ReviewErrorCode;

// The commands as the host adds them, with "launch-review", standing in for the app, requesting a
// flow and launching it.
class ReviewScript {
public:
    ReviewScript()
    {
        AddReviewCommands(runner, rig.service);
        runner.AddCommand("launch-review", [this](const ScriptCommand&) {
            review::ReviewManager client;
            auto info = client.RequestReviewFlow();
            // The request is answered only by running a frame, and its result is needed as the
            // argument of the launch on the next line.
            rig.Frames(1);
            // Kept in a member because the client is a local of this hook, while the launch goes
            // on after the command returns: the prompt is still up when the script's next line
            // looks at it.
            launch = client.LaunchReviewFlow(info->GetResult());
        });
    }

    // Clears the errors of an earlier Run; the profile and any prompt stay as they were.
    int Run(const std::string& script)
    {
        errors.str("");
        return runner.RunText(script, "t.script");
    }

    // The prompt stays up until it is tapped, and no script here taps it, so "shown" still holds
    // on the line after launch-review.
    platform::testing::ReviewTestRig rig{platform::testing::PromptUntilTapped()};
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    std::ostringstream out;
    std::ostringstream errors;
    // Declared after the rig, the log and both streams because it is constructed from them.
    ScriptRunner runner{rig.engine, log, out, errors};
    std::shared_ptr<review::ReviewOperation<review::VoidResult>> launch;
};

TEST(ReviewCommands, BehaviourSetsBothStepsOfTheProfile)
{
    struct Case {
        const char* script;
        ReviewErrorCode request;
        ReviewErrorCode launch;
    };
    // Each review command replaces the whole profile and does not add to it. After error-request
    // NetworkError and then error-launch InternalError, the request step is back at NoError;
    // "review ok" likewise resets the launch step.
    const Case cases[] = {
        {"review error-request NetworkError\n", ReviewErrorCode::NetworkError, ReviewErrorCode::NoError},
        {"review error-launch ErrorLaunchingFlow\n", ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow},
        {"review error-request NetworkError\nreview error-launch InternalError\n", ReviewErrorCode::NoError,
         ReviewErrorCode::InternalError},
        {"review error-launch InternalError\nreview ok\n", ReviewErrorCode::NoError, ReviewErrorCode::NoError},
    };
    for (const Case& c : cases) {
        ReviewScript script;
        EXPECT_EQ(script.Run(c.script), 0) << c.script << script.errors.str();
        EXPECT_EQ(script.rig.service.Profile().request, c.request) << c.script;
        EXPECT_EQ(script.rig.service.Profile().launch, c.launch) << c.script;
    }
}

TEST(ReviewCommands, MisuseIsABadScriptThatSaysWhatIsAccepted)
{
    struct Case {
        const char* script;
        const char* error;
    };
    // NoError is a known code but not a failure, so error-launch refuses it and lists the codes
    // with that one excepted. Extra words, as in "review ok now", are refused with the usage
    // instead of being ignored.
    const Case cases[] = {
        {"review\n", "t.script:1: review: usage: review ok | review error-request CODE | review error-launch CODE\n"},
        {"review maybe\n",
         "t.script:1: review: usage: review ok | review error-request CODE | review error-launch CODE\n"},
        {"review ok now\n",
         "t.script:1: review: usage: review ok | review error-request CODE | review error-launch CODE\n"},
        {"review error-launch NoError\n",
         "t.script:1: review: no review failure \"NoError\": one of NoError, PlayStoreNotFound, NetworkError, "
         "InvalidRequest, ErrorRequestingFlow, ErrorLaunchingFlow, InternalError other than NoError\n"},
        {"expect review-prompt up\n",
         "t.script:1: expect review-prompt: the review prompt is \"shown\" or \"hidden\", not \"up\"\n"},
    };
    for (const Case& c : cases) {
        ReviewScript script;
        // Misuse gives status 2, which sets it apart from the status 1 of an expectation that is
        // not met.
        EXPECT_EQ(script.Run(c.script), 2) << c.script;
        EXPECT_EQ(script.errors.str(), c.error) << c.script;
    }
}

TEST(ReviewCommands, ExpectReviewPromptFollowsThePromptOnScreen)
{
    struct Case {
        const char* script;
        int status;
    };
    // Both answers are tried with and without a prompt, so a check that always passed or always
    // failed would be caught.
    const Case cases[] = {
        {"expect review-prompt hidden\n", 0},
        {"expect review-prompt shown\n", 1},
        {"launch-review\nexpect review-prompt shown\n", 0},
        {"launch-review\nexpect review-prompt hidden\n", 1},
    };
    for (const Case& c : cases) {
        ReviewScript script;
        EXPECT_EQ(script.Run(c.script), c.status) << c.script << script.errors.str();
    }
}

} // namespace
} // namespace platform
