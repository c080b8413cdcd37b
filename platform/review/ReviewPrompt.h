#pragma once

// The store's rating prompt as the simulated device draws it: a dimmed screen with a small card, a title, five empty
// star buttons and "Not now", under a root canvas of its own ("ReviewStandIn", sorting order 31000) so it draws above
// the pages and the test ads, and taps reach it through hit testing. It behaves as the system dialog it stands for:
// a tap on a star rates and closes it; "Not now", a tap on the dimmed screen around the card and the back key (which
// it takes before the app sees it, see ReviewService) close it without a rating. Its texts are the keys
// review_title, review_text and review_not_now of the "Translations" table, in the app's language. Object names, for
// scripts: ReviewPrompt, ReviewBackdrop, ReviewStar1 ... ReviewStar5, ReviewNotNowButton. UI thread only.

#include "platform/base/Object.h"

#include <functional>

namespace platform {
class Engine;
class GameObject;
} // namespace platform

namespace platform::review {

class ReviewPrompt {
public:
    // The stars given, 1 to 5, or 0 when the prompt closed without a rating.
    using CloseHandler = std::function<void(int stars)>;

    static constexpr int SortingOrder = 31000;
    static constexpr int StarCount = 5;

    explicit ReviewPrompt(Engine& engine);
    ~ReviewPrompt();
    ReviewPrompt(const ReviewPrompt&) = delete;
    ReviewPrompt& operator=(const ReviewPrompt&) = delete;

    bool IsShowing() const { return showing; }
    // Covers the screen until Close. The prompt must be free.
    void Show(CloseHandler onClose);
    // Hides the prompt and tells its handler; nothing happens when it is not showing.
    void Close(int stars);

private:
    Engine& engine;
    Weak<GameObject> root;
    Weak<GameObject> panel;
    bool showing = false;
    CloseHandler handler;
};

} // namespace platform::review
