#include "platform/ads/CallbackDelivery.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace {

using platform::CallbackDelivery;
using platform::CallbackThread;

// Notes where it is destroyed.
struct Capture {
    explicit Capture(std::vector<std::thread::id>& where) : destroyedOn(where) {}
    ~Capture() { destroyedOn.push_back(std::this_thread::get_id()); }
    std::vector<std::thread::id>& destroyedOn;
};

TEST(CallbackDelivery, FreeCallbacksRaceTheFrameInOrderAndHaveRunByTheNextDelivery)
{
    CallbackDelivery delivery;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> order;
    std::atomic<std::thread::id> ranOn;
    std::vector<std::thread::id> destroyedOn;
    auto capture = std::make_shared<Capture>(destroyedOn);
    delivery.Post(0, nullptr, [released, &order, &ranOn] {
        released.wait();
        ranOn = std::this_thread::get_id();
        order.push_back(1);
    });
    delivery.Post(0, nullptr, [&order, capture] { order.push_back(2); });
    capture.reset();

    // Returns while the first callback still waits: the UI thread does not wait for free callbacks.
    delivery.DeliverDue(0, CallbackThread::Free);
    release.set_value();
    delivery.Post(1, nullptr, [&order] { order.push_back(3); });
    delivery.DeliverDue(1, CallbackThread::Free);
    delivery.WaitForCallbacks();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_NE(ranOn.load(), std::this_thread::get_id());
    EXPECT_EQ(delivery.WorkerId(), ranOn.load());
    EXPECT_EQ(destroyedOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

} // namespace
