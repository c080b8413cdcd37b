#pragma once

// Script commands for the simulated store's review service (see review::ReviewService):
//   review ok                      requests give a review-info object and launches show the star prompt
//   review error-request CODE      requests fail with CODE (a name such as NetworkError)
//   review error-launch CODE       requests succeed and launches fail with CODE
//   expect review-prompt shown|hidden
//                                  whether the star prompt is on screen; tap ReviewStar1..5 or
//                                  ReviewNotNowButton to close it
// The behaviour applies to operations started from then on.

namespace platform {

class ScriptRunner;

namespace review {
class ReviewService;
} // namespace review

void AddReviewCommands(ScriptRunner& runner, review::ReviewService& service);

} // namespace platform
