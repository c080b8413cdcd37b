/*
 * Answers review requests and launches from a profile, never inside the call: each outcome is
 * queued, and BeforeFrame delivers it on a later frame. A request issues a flow id that a launch
 * must present. A successful launch shows the prompt, and its operation waits in shownLaunch until
 * a star, a dismissal or the time limit closes it; OnPromptClosed then queues the result.
 */
#include "platform/review/ReviewService.h"

#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Input.h"

#include <cassert>
#include <utility>

namespace platform::review {

namespace {

// Set and read on the UI thread only.
ReviewService* installed = nullptr;

} // namespace

ReviewService::ReviewService(Engine& e, ReviewProfile p) : engine(e), profile(p), prompt(e)
{
    assert(!installed && "one review service at a time");
    installed = this;
}

ReviewService::~ReviewService()
{
    // With assertions off, a newer service may have taken the slot, which must then stay.
    if (installed == this)
        installed = nullptr;
}

ReviewService* ReviewService::Current() { return installed; }

void ReviewService::InstallFrameStages()
{
    assert(!stagesInstalled && "the review service's frame stage is installed once");
    stagesInstalled = true;
    beforeFrameStage = engine.AddFrameStage(FrameStage::Input, [this] { BeforeFrame(); });
}

void ReviewService::BeforeFrame()
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    // The prompt covers the app: the back key closes it, and the app never sees that press.
    if (prompt.IsShowing() && Input::TakeKeyDown(Key::Back))
        prompt.Close(0);
    // A back press handled just above has already emptied promptDue, so the prompt is not closed
    // twice.
    if (promptDue && Time::Realtime() >= *promptDue)
        prompt.Close(0);
    std::uint64_t frame = engine.Jobs().BegunFrames();
    std::vector<Completion> due;
    // Entries stamped with the current count stay: one queued at count 7 runs once the count reads
    // 8.
    std::erase_if(queued, [&due, frame](Completion& c) {
        if (c.frame >= frame)
            return false;
        due.push_back(std::move(c));
        return true;
    });
    // What the completions start waits for a later frame.
    for (Completion& c : due)
        c.complete();
}

void ReviewService::Queue(std::function<void()> complete)
{
    queued.push_back({engine.Jobs().BegunFrames(), std::move(complete)});
}

std::shared_ptr<ReviewOperation<ReviewInfo>> ReviewService::RequestReviewFlow()
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    ++requestCount;
    auto operation = std::make_shared<ReviewOperation<ReviewInfo>>();
    ReviewErrorCode error = profile.request;
    ReviewInfo info(error == ReviewErrorCode::NoError ? ++lastFlowId : 0);
    Queue([operation, error, info] { operation->Complete(error, info); });
    return operation;
}

std::shared_ptr<ReviewOperation<VoidResult>> ReviewService::LaunchReviewFlow(const ReviewInfo& info)
{
    MODSHELF_ASSERT_UI_THREAD(engine.UiThread());
    ++launchCount;
    auto operation = std::make_shared<ReviewOperation<VoidResult>>();
    ReviewErrorCode error = profile.launch;
    // Accepts ids issued so far: with lastFlowId at 3, 1 to 3 pass, while 0 and 4 are refused. An
    // error set in the profile takes precedence.
    if (error == ReviewErrorCode::NoError && (info.Id() == 0 || info.Id() > lastFlowId))
        error = ReviewErrorCode::InvalidRequest;
    // NOTE: as on a phone, a second launch while the prompt is up succeeds without a second prompt.
    if (error != ReviewErrorCode::NoError || prompt.IsShowing()) {
        Queue([operation, error] { operation->Complete(error); });
        return operation;
    }
    // Launched at 10.0 with promptSeconds 2, the prompt is due to close at 12.0; a negative value
    // leaves promptDue empty.
    shownLaunch = operation;
    if (profile.promptSeconds >= 0)
        promptDue = Time::Realtime() + profile.promptSeconds;
    prompt.Show([this](int stars) { OnPromptClosed(stars); });
    return operation;
}

void ReviewService::OnPromptClosed(int stars)
{
    lastRating = stars;
    promptDue.reset();
    // Dismissal also counts as success: the stars go to lastRating, not into the operation's
    // result.
    Queue([operation = std::move(shownLaunch)] { operation->Complete(ReviewErrorCode::NoError); });
    shownLaunch.reset();
}

} // namespace platform::review
