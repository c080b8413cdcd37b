#pragma once

// The review service wired as a host wires it: the UI rig (UiRig.h), then the service's frame stages.

#include "platform/review/ReviewService.h"
#include "tests/platform/support/UiRig.h"

namespace platform::testing {

class ReviewTestRig : public UiRig {
public:
    explicit ReviewTestRig(review::ReviewProfile profile = {}) : service(engine, profile)
    {
        service.InstallFrameStages();
    }

    review::ReviewService service;
};

// A profile whose prompt stays until it is tapped.
inline review::ReviewProfile PromptUntilTapped()
{
    review::ReviewProfile profile;
    profile.promptSeconds = -1;
    return profile;
}

} // namespace platform::testing
