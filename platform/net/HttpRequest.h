#pragma once

// One GET made by HttpClient, shared between the caller, who polls it, and the client's worker thread, which fills
// it. Everything the worker delivers (result, error text, status, bytes) is written once, before the request is
// marked done, and never changes after: read it once IsDone() is true. Before that, Result() is InProgress, Error()
// and Bytes() are empty, and Progress() is the only thing that moves. Any thread may poll.

#include <atomic>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HttpResult {
    InProgress,
    Success,
    // No answer: refused or dropped connection, unknown host, timeout, TLS failure, cancelled, or an address that
    // is not http or https.
    ConnectionError,
    // An answer with an HTTP status of 400 or more; its body is still in Bytes().
    ProtocolError,
    // An answer that could not be taken whole: a body cut short of its Content-Length or of its last chunk, an
    // HTTP/1 body with neither (its end cannot tell a cut), a bad length or encoding, no memory left for the body.
    DataError,
};

std::string_view ToString(HttpResult result);

class HttpRequest {
public:
    explicit HttpRequest(std::string url);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return url; }

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    // The share of the body received, 0 to 1: 0 while the length is unknown, 1 once done with Success. A failed
    // request keeps the share it had reached.
    float Progress() const { return progress.load(std::memory_order_relaxed); }
    HttpResult Result() const;
    // What went wrong, in words; empty on success and before the request is done.
    const std::string& Error() const;
    // The final HTTP status, after redirects; 0 when no answer came (or not done yet).
    long StatusCode() const;
    // The body as received; empty before the request is done.
    std::span<const unsigned char> Bytes() const;

private:
    friend class HttpClient;
    friend struct HttpTransfer;

    struct Outcome {
        HttpResult result = HttpResult::InProgress;
        std::string error;
        long status = 0;
        std::vector<unsigned char> bytes;
        float progress = 0;
    };

    // Worker thread, while the transfer runs.
    void SetProgress(float share) { progress.store(share, std::memory_order_relaxed); }
    // Once per request, by the worker or by the thread that waits for the client's work: publishes the outcome.
    void Complete(Outcome finished);

    const std::string url;
    std::atomic<bool> done{false};
    std::atomic<float> progress{0};
    // Written only by Complete, before `done` is released; read only after `done` is acquired.
    Outcome outcome;
};

} // namespace platform
