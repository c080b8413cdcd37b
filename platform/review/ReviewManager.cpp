/*
 * Forwards each call to the service installed at that moment, looked up anew each time, and
 * otherwise answers with an operation that has already failed.
 */
#include "platform/review/ReviewManager.h"

#include "platform/review/ReviewService.h"

namespace platform::review {

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewManager::RequestReviewFlow()
{
    if (ReviewService* service = ReviewService::Current())
        return service->RequestReviewFlow();
    auto operation = std::make_shared<ReviewOperation<ReviewInfo>>();
    operation->Complete(ReviewErrorCode::PlayStoreNotFound);
    return operation;
}

std::shared_ptr<ReviewOperation<VoidResult>> ReviewManager::LaunchReviewFlow(const ReviewInfo& info)
{
    if (ReviewService* service = ReviewService::Current())
        return service->LaunchReviewFlow(info);
    // The info is not looked at here: without a service, any launch gives PlayStoreNotFound.
    auto operation = std::make_shared<ReviewOperation<VoidResult>>();
    operation->Complete(ReviewErrorCode::PlayStoreNotFound);
    return operation;
}

} // namespace platform::review
