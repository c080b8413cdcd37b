#pragma once

// HTTP GET through libcurl on one worker thread of the client's own: Get fetches a body into memory (the catalogue's
// index: conditional, capped, compressed), Download writes one into a file that a later download of the same
// address takes up again (add-ons, screenshots). Both return at once with a shared request that the caller polls;
// the worker runs requests one at a time, in the order they were made. Only https addresses, and http ones of this
// machine's loopback, are fetched (IsFetchableAddress), redirects included; any other is refused without a request,
// and that request is done when Get or Download returns. Get, Download, Cancel and WaitForIdle may be called from
// any thread, requests polled from any.
//
// Delivery. AsItArrives (a window): a request shows its progress as it runs and is done as soon as it ends.
// AtWaitForIdle (headless runs, which must give the same output on every run): a request shows nothing (progress 0,
// not done) until the host's next WaitForIdle, which waits for every request made so far to end and then marks them
// done, in the order they were made. So a job that sends a request and checks it at once always sees it running,
// and sees it done after the next frame boundary, however fast the network is.
//
// NOTE: the host calls WaitForIdle before each frame of a headless run (the first thing the frame does, or just
// before Engine::RunFrame), on the thread that runs the frames. It blocks for as long as the outstanding requests
// take, their retries and the waits between them included; the settings' timeouts (by default 30 s to connect, 60 s
// at under a byte a second) bound each try for a silent server.
//
// A request whose failure may pass (no network, a connection dropped or gone silent, a 5xx status) is tried again
// after a wait that doubles each time, as the settings say; a download tried again takes up where its partial file
// stopped. Redirects are followed up to the settings' count, each address checked as the first.
//
// Downloads. The body goes into a partial file in the folder given, named after the address, with the server's
// validators beside it; a later Download of the same address sends a Range request from the partial file's length
// with If-Range, and takes the answer up only when it is a 206 whose Content-Range starts there (and whose ETag,
// when sent, is the stored one): any other starts the file from its first byte. Done with Success, the file is
// flushed and renamed to its finished name in the same folder (File()), which the caller checks and moves into
// place; a cancelled or failed download leaves its partial file for a later one, except one over its cap.
//
// libcurl is opened and set up at the first request, on the worker (platform/net/CurlLibrary.h); when that fails,
// every request ends as NoNetwork with the reason.
//
// Cancel ends a queued request at once and one under way within about a second (libcurl's next progress call), as
// Cancelled, delivered as any other outcome. Destruction cancels the transfer under way and every queued one (they
// end as Cancelled, done), then joins the worker, which may take up to a second while libcurl notices; requests the
// caller still holds stay valid.

#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class HttpClient {
public:
    enum class Delivery { AsItArrives, AtWaitForIdle };

    explicit HttpClient(Delivery delivery = Delivery::AsItArrives, HttpSettings settings = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The body into memory (Bytes()).
    [[nodiscard]] std::shared_ptr<HttpRequest> Get(std::string url, HttpGetOptions options = {});
    // The body into a file in `folder` (made when missing), at most `maxBytes` (0: no cap); File() once done.
    [[nodiscard]] std::shared_ptr<HttpRequest> Download(std::string url, std::filesystem::path folder,
                                                        std::uint64_t maxBytes = 0);
    // Ends the request as Cancelled unless it has ended already; a download's partial file stays.
    void Cancel(const std::shared_ptr<HttpRequest>& request);

    // Returns once every request made so far (and any made meanwhile on other threads) has ended and is done.
    void WaitForIdle();

private:
    using Finished = std::pair<std::shared_ptr<HttpRequest>, HttpRequest::Delivered>;

    std::shared_ptr<HttpRequest> Queue(std::shared_ptr<HttpRequest> request);
    void Run();
    // Waits before a retry of `request`; false when it was cancelled or the client stops meanwhile.
    bool Pause(const HttpRequest& request, std::chrono::milliseconds delay);
    void Finish(std::shared_ptr<HttpRequest> request, HttpRequest::Delivered outcome);
    bool Stopping() const { return stopping.load(std::memory_order_relaxed); }

    const Delivery delivery;
    const HttpSettings settings;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::condition_variable workArrived;
    std::condition_variable workEnded;
    // Wakes a wait between tries when its request is cancelled or the client stops.
    std::condition_variable cancelled;
    // Guarded by `mutex`: requests not yet started, the count of requests not yet ended (queued or running), and,
    // with AtWaitForIdle, the ended requests whose outcome WaitForIdle has not yet published.
    std::deque<std::shared_ptr<HttpRequest>> queue;
    size_t unfinished = 0;
    std::vector<Finished> held;
    std::thread worker;
};

} // namespace platform
