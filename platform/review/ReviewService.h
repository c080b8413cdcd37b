#pragma once

// The simulated store's in-app review service, created by the host. It opens no connection: a request for a review
// flow is answered as the profile says (a review-info object, or its error code), and a launch either fails with the
// profile's code or shows the star prompt, which stays until the user closes it or its time is up. Every
// completion is delivered on a later frame than the call that started it, in the input stage that
// InstallFrameStages adds after the event system, so a tap on the prompt reports in the next frame. Completions run
// on the UI thread. While it lives it is the service that review clients reach (one at a time). UI thread only.

#include "platform/review/ReviewInfo.h"
#include "platform/review/ReviewOperation.h"
#include "platform/review/ReviewProfile.h"
#include "platform/review/ReviewPrompt.h"
#include "platform/runtime/FrameStageHandle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Engine;
} // namespace platform

namespace platform::review {

class ReviewService {
public:
    ReviewService(Engine& engine, ReviewProfile profile = {});
    ~ReviewService();
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;

    // The installed service, or null.
    static ReviewService* Current();

    void InstallFrameStages();
    // Closes a prompt whose time is up, then delivers the completions queued in earlier frames.
    void BeforeFrame();

    ReviewProfile& Profile() { return profile; }
    ReviewPrompt& Prompt() { return prompt; }
    int RequestCount() const { return requestCount; }
    int LaunchCount() const { return launchCount; }
    // The stars given at the prompt that closed last; 0 for none.
    int LastRating() const { return lastRating; }

    std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow();
    std::shared_ptr<ReviewOperation<VoidResult>> LaunchReviewFlow(const ReviewInfo& info);

private:
    struct Completion {
        std::uint64_t frame;
        std::function<void()> complete;
    };

    void Queue(std::function<void()> complete);
    void OnPromptClosed(int stars);

    Engine& engine;
    ReviewProfile profile;
    ReviewPrompt prompt;
    std::vector<Completion> queued;
    // The launch whose prompt is on screen.
    std::shared_ptr<ReviewOperation<VoidResult>> shownLaunch;
    std::optional<double> promptDue;
    std::uint64_t lastFlowId = 0;
    int requestCount = 0;
    int launchCount = 0;
    int lastRating = 0;
    bool stagesInstalled = false;
    FrameStageHandle beforeFrameStage;
};

} // namespace platform::review
