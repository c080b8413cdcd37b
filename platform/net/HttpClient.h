#pragma once

// HTTP GET through libcurl on one worker thread of the client's own. Get returns at once with a shared request
// that the caller polls; the worker runs requests one at a time, in the order they were made. Only http and https
// addresses are fetched (IsWebAddress), redirects included; any other is refused without a request, and that
// request is done when Get returns. Get and WaitForIdle may be called from any thread, requests polled from any.
//
// Delivery. AsItArrives (a window): a request shows its progress as it runs and is done as soon as it ends.
// AtWaitForIdle (headless runs, which must give the same output on every run): a request shows nothing (progress 0,
// not done) until the host's next WaitForIdle, which waits for every request made so far to end and then marks them
// done, in the order they were made. So a job that sends a request and checks it at once always sees it running,
// and sees it done after the next frame boundary, however fast the network is.
//
// NOTE: the host calls WaitForIdle before each frame of a headless run (the first thing the frame does, or just
// before Engine::RunFrame), on the thread that runs the frames. It blocks for as long as the outstanding requests
// take; libcurl's timeouts (30 s to connect, 60 s at under a byte a second) bound that for a silent server.
//
// libcurl is opened and set up at the first request, on the worker (platform/net/CurlLibrary.h); when that fails,
// every request ends as ConnectionError with the reason.
//
// Destruction cancels the transfer under way and every queued one (they end as ConnectionError, done), then joins
// the worker, which may take up to a second while libcurl notices; requests the caller still holds stay valid.

#include "platform/net/HttpRequest.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class HttpClient {
public:
    enum class Delivery { AsItArrives, AtWaitForIdle };

    explicit HttpClient(Delivery delivery = Delivery::AsItArrives);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    [[nodiscard]] std::shared_ptr<HttpRequest> Get(std::string url);

    // Returns once every request made so far (and any made meanwhile on other threads) has ended and is done.
    void WaitForIdle();

private:
    using Finished = std::pair<std::shared_ptr<HttpRequest>, HttpRequest::Outcome>;

    void Run();
    void Finish(std::shared_ptr<HttpRequest> request, HttpRequest::Outcome outcome);
    bool Stopping() const { return stopping.load(std::memory_order_relaxed); }
    friend struct HttpTransfer;

    const Delivery delivery;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable workArrived;
    std::condition_variable workEnded;
    // Guarded by `mutex`: requests not yet started, the count of requests not yet ended (queued or running), and,
    // with AtWaitForIdle, the ended requests whose outcome WaitForIdle has not yet published.
    std::deque<std::shared_ptr<HttpRequest>> queue;
    size_t unfinished = 0;
    std::vector<Finished> held;
    std::thread worker;
};

} // namespace platform
