#pragma once

// Asks the store's in-app review service for its rating prompt. RequestReview returns at once; the service's two
// steps (request a flow, then launch it) complete on later frames and only write to the log. No state is kept
// between calls: each call runs an independent flow with a client of its own, held by its completion handlers
// until the flow has finished. UI thread.

namespace CoreV2::Core::Reviewer {

class ReviewRequester {
public:
    ReviewRequester() = delete;

    static void RequestReview();
};

} // namespace CoreV2::Core::Reviewer
