#pragma once

// An asynchronous operation of the review service: it completes once, with an error code and, when the code is
// NoError, a result. Completed listeners run on the UI thread when it completes, or at once when they are added
// after it has; each runs once and is then released, so what it holds lives until the operation has reported.

#include "platform/review/ReviewErrorCode.h"

#include <cassert>
#include <functional>
#include <utility>
#include <vector>

namespace platform::review {

template <class T>
class ReviewOperation {
public:
    using Handler = std::function<void(const ReviewOperation&)>;

    bool IsDone() const { return done; }
    ReviewErrorCode Error() const { return error; }
    // The result of an operation that completed with NoError.
    const T& GetResult() const
    {
        assert(done && error == ReviewErrorCode::NoError &&
               "GetResult needs an operation that completed without error");
        return result;
    }

    void OnCompleted(Handler handler)
    {
        if (done) {
            handler(*this);
            return;
        }
        handlers.push_back(std::move(handler));
    }

    // For the service: completes the operation and runs its listeners. Completing twice is a programmer error.
    void Complete(ReviewErrorCode code, T value = {})
    {
        assert(!done && "an operation completes once");
        done = true;
        error = code;
        result = std::move(value);
        // Moved out first: a listener may add listeners, which then run at once.
        std::vector<Handler> pending = std::move(handlers);
        handlers.clear();
        for (Handler& handler : pending)
            handler(*this);
    }

private:
    bool done = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    T result{};
    std::vector<Handler> handlers;
};

} // namespace platform::review
