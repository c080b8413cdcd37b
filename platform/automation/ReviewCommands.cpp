#include "platform/automation/ReviewCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/review/ReviewService.h"

#include <string>

namespace platform {

namespace {

using review::ReviewErrorCode;

constexpr const char* Usage = "review ok | review error-request CODE | review error-launch CODE";

ReviewErrorCode FailureArg(const ScriptCommand& c)
{
    const std::string& name = c.Arg(1, "CODE");
    auto code = review::ParseReviewErrorCode(name);
    if (!code || *code == ReviewErrorCode::NoError)
        throw ScriptError("no review failure \"" + name + "\": one of " + review::ReviewErrorCodeNames() +
                          " other than NoError");
    return *code;
}

void SetBehaviour(const ScriptCommand& c, review::ReviewService& service)
{
    if (c.args.empty())
        throw ScriptError(std::string("usage: ") + Usage);
    review::ReviewProfile& profile = service.Profile();
    const std::string& outcome = c.args[0];
    if (outcome == "ok") {
        c.ExpectArgs(1, 1, Usage);
        profile.request = profile.launch = ReviewErrorCode::NoError;
    } else if (outcome == "error-request") {
        c.ExpectArgs(2, 2, "review error-request CODE");
        profile.request = FailureArg(c);
        profile.launch = ReviewErrorCode::NoError;
    } else if (outcome == "error-launch") {
        c.ExpectArgs(2, 2, "review error-launch CODE");
        profile.launch = FailureArg(c);
        profile.request = ReviewErrorCode::NoError;
    } else {
        throw ScriptError(std::string("usage: ") + Usage);
    }
}

} // namespace

void AddReviewCommands(ScriptRunner& runner, review::ReviewService& service)
{
    runner.AddCommand("review", [&service](const ScriptCommand& c) { SetBehaviour(c, service); });
    runner.AddCommand("expect review-prompt", [&service](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "expect review-prompt shown|hidden");
        if (c.args[0] != "shown" && c.args[0] != "hidden")
            throw ScriptError("the review prompt is \"shown\" or \"hidden\", not \"" + c.args[0] + "\"");
        bool showing = service.Prompt().IsShowing();
        if (showing != (c.args[0] == "shown"))
            throw ScriptFailure(std::string("the review prompt is ") + (showing ? "shown" : "hidden"));
    });
}

} // namespace platform
