#pragma once

// A client of the in-app review service, as the store's review library offers it: request a review flow, then
// launch it with the review-info object the request gave. Each operation completes later, on the UI thread (see
// ReviewService). Without a service on the device, operations complete with PlayStoreNotFound as soon as a
// listener is added. A client keeps no state of its own; it may be dropped while its operations run. UI thread.

#include "platform/review/ReviewInfo.h"
#include "platform/review/ReviewOperation.h"

#include <memory>

namespace platform::review {

class ReviewManager {
public:
    ReviewManager() = default;

    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow();
    std::shared_ptr<ReviewOperation<VoidResult>> LaunchReviewFlow(const ReviewInfo& info);
};

} // namespace platform::review
