/*
 * Chains the two review steps through completion handlers: RequestReview starts the first,
 * OnRequestCompleted starts the second with the info it received, and OnLaunchCompleted ends the
 * chain. Each handler tests the error code before it touches the result. An error is logged and
 * ends the flow there, without a retry or a report to the caller.
 */
#include "app/core/ReviewRequester.h"

#include "platform/log/Log.h"
#include "platform/review/ReviewManager.h"

#include <memory>
#include <string>

namespace CoreV2::Core::Reviewer {

namespace {

using platform::Log;
using platform::review::ReviewErrorCode;
using platform::review::ReviewInfo;
using platform::review::ReviewManager;
using platform::review::ReviewOperation;
using platform::review::VoidResult;

void OnLaunchCompleted(const ReviewOperation<VoidResult>& operation)
{
    if (operation.Error() != ReviewErrorCode::NoError) {
        Log::Error("Review flow result error! -> " + std::string(ToString(operation.Error())));
        return;
    }
    Log::Info("Review flow result -> " + operation.GetResult().ToString());
}

// The launch step keeps no state, so every flow shares this one handler.
const ReviewOperation<VoidResult>::Handler LaunchHandler = OnLaunchCompleted;

void OnRequestCompleted(const std::shared_ptr<ReviewManager>& client, const ReviewOperation<ReviewInfo>& operation)
{
    if (operation.Error() != ReviewErrorCode::NoError) {
        Log::Error("Review flow info error! -> " + std::string(ToString(operation.Error())));
        return;
    }
    const ReviewInfo& info = operation.GetResult();
    Log::Info("Review flow info -> " + info.ToString());
    client->LaunchReviewFlow(info)->OnCompleted(LaunchHandler);
}

} // namespace

void ReviewRequester::RequestReview()
{
    auto client = std::make_shared<ReviewManager>();
    // The handler captures the shared pointer by value. The local one ends when this method
    // returns, long before the answer, so a capture by reference would dangle.
    client->RequestReviewFlow()->OnCompleted(
        [client](const ReviewOperation<ReviewInfo>& operation) { OnRequestCompleted(client, operation); });
}

} // namespace CoreV2::Core::Reviewer
