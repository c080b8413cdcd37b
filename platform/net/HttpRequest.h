#pragma once

// One request made by HttpClient, a GET into memory or a download into a file, shared between the caller, who
// polls it, and the client's worker thread, which fills it. Everything the worker delivers (result, error text,
// status, bytes, validators, file) is written once, before the request is marked done, and never changes after:
// read it once IsDone() is true. Before that, Result() is InProgress, the rest is empty, and only the progress
// figures (Progress, BytesReceived, TotalBytes) move. Any thread may poll.

#include "platform/base/Result.h"
#include "platform/net/HttpOptions.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Each way a request ends, kept apart so that the app can say which in plain words.
enum class HttpResult {
    InProgress,
    Success,
    // A conditional GET whose validators are still current (304): no body; Validators() as the server gave them,
    // else those the caller held.
    NotModified,
    // The server could not be reached: unknown host, connection refused, no answer within the timeouts, TLS
    // failure, or libcurl missing.
    NoNetwork,
    // An answer with an HTTP status of 400 or more (StatusCode()), or a 3xx that leads nowhere; a GET keeps its
    // body in Bytes(), a download writes nothing of it.
    ServerRefused,
    // An answer that did not arrive whole: a body cut short of its Content-Length or of its last chunk, a
    // connection dropped or gone silent, an HTTP/1 body with neither (its end cannot tell a cut), a bad length,
    // encoding or range.
    CutShort,
    // Over the request's cap: refused from its announced length, or stopped when the bytes reached the cap.
    TooLarge,
    TooManyRedirects,
    Cancelled,
    // Not an address the client fetches (IsFetchableAddress), refused before any request: the address asked for
    // (done when Get or Download returns) or one a redirect led to.
    AddressRefused,
    // What arrived could not be kept: the download's file or folder could not be written (a full disk), or no
    // memory was left for a body.
    StorageError,
};

std::string_view ToString(HttpResult result);

class HttpRequest {
public:
    // What the worker needs to know of the request; `folder` empty for a GET into memory.
    struct Order {
        HttpGetOptions get;
        std::filesystem::path folder;
    };

    HttpRequest(std::string url, Order order);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& Url() const { return url; }
    bool IsDownload() const { return !order.folder.empty(); }

    bool IsDone() const { return done.load(std::memory_order_acquire); }
    // The share of the body received, 0 to 1: 0 while the length is unknown, 1 once done with Success. A failed
    // request keeps the share it had reached.
    float Progress() const { return progress.load(std::memory_order_relaxed); }
    // Bytes of the body so far as the server sends them (a download counts those its partial file held before),
    // and the whole body's size, 0 while unknown. Done with Success, both are the size of Bytes() or of File().
    std::uint64_t BytesReceived() const { return received.load(std::memory_order_relaxed); }
    std::uint64_t TotalBytes() const { return total.load(std::memory_order_relaxed); }

    HttpResult Result() const;
    // What went wrong, in words; empty on success (and NotModified) and before the request is done.
    const std::string& Error() const;
    // The same as a Status: good for Success and NotModified; else an Error ("Cannot download", the address, the
    // words of Error()) whose kind is TooLarge, Cancelled or Failed.
    platform::Status Outcome() const;
    // The final HTTP status, after redirects; 0 when no answer came (or not done yet).
    long StatusCode() const;
    // A GET's body as received (decoded when compressed); empty for a download and before the request is done.
    std::span<const unsigned char> Bytes() const;
    // What the final answer gave to tell a later version of the body from this one.
    const HttpValidators& Validators() const;
    // A download done with Success: the whole file, in the folder given, for the caller to check and move into place.
    const std::filesystem::path& File() const;
    // Where a download done with Success took up what a partial file held (0 when it started from the first byte).
    std::uint64_t ResumedFrom() const;

private:
    friend class HttpClient;
    friend class HttpTransfer;

    struct Delivered {
        HttpResult result = HttpResult::InProgress;
        std::string error;
        long status = 0;
        std::vector<unsigned char> bytes;
        HttpValidators validators;
        std::filesystem::path file;
        std::uint64_t resumedFrom = 0;
        float progress = 0;
        std::uint64_t received = 0;
        std::uint64_t total = 0;
    };

    // Worker thread, while the transfer runs.
    void SetProgress(std::uint64_t bytesReceived, std::uint64_t totalBytes);
    // Once per request, by the worker or by the thread that waits for the client's work: publishes the outcome.
    void Complete(Delivered finished);

    const std::string url;
    const Order order;
    std::atomic<bool> done{false};
    // Set by HttpClient::Cancel from any thread; the worker looks at it between pieces of the transfer.
    std::atomic<bool> cancelled{false};
    std::atomic<float> progress{0};
    std::atomic<std::uint64_t> received{0};
    std::atomic<std::uint64_t> total{0};
    // Written only by Complete, before `done` is released; read only after `done` is acquired.
    Delivered outcome;
};

} // namespace platform
