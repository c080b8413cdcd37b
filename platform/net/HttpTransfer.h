#pragma once

// One request's whole run on the HTTP client's worker: its attempts with the waits between them, each hop of its
// redirects (followed here, so that every address it leads to is checked as the first was), its body into memory
// or into the partial file, and what it delivers. Worker thread only. libcurl's callbacks run inside Perform,
// on that thread too.

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpOptions.h"
#include "platform/net/HttpRequest.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class PartialDownload;

class HttpTransfer {
public:
    // Waits `delay` before the next attempt; false when the request was cancelled or the client stops meanwhile.
    using Pause = std::function<bool(std::chrono::milliseconds delay)>;

    HttpTransfer(const CurlLibrary& curl, const HttpSettings& settings, HttpRequest& request, bool live,
                 const std::atomic<bool>& stopping, Pause pause);

    HttpRequest::Delivered Run();

    static HttpRequest::Delivered Failed(HttpResult result, std::string error);
    static HttpRequest::Delivered Cancelled() { return Failed(HttpResult::Cancelled, "The download was cancelled."); }
    static std::string AddressRefusal(const std::string& url);

private:
    // What made the body callback stop a transfer, which libcurl reports only as a write error.
    enum class Stop { None, TooLarge, Storage, StartOver, BadRange };
    enum class Next { Deliver, Follow, StartOver };

    // What one answer's headers said; a new status line (a redirect, a 100 Continue) starts it again.
    struct Headers {
        bool announcedLength = false;
        bool chunked = false;
        bool encoded = false;
        HttpValidators validators;
        std::string contentRange;
    };

    // One request and answer, no redirect followed.
    struct Hop {
        std::uint64_t rangeFrom = 0;
        Headers headers;
        bool began = false;
        // Whether the body is the one asked for (or a GET's error page), rather than a redirect's.
        bool kept = false;
        // Where the body starts in the whole file: rangeFrom for a range answer, else 0.
        std::uint64_t base = 0;
        std::uint64_t bodyBytes = 0;
        Stop stop = Stop::None;
        std::string stopText;
        curl_off_t seenNow = 0;
        curl_off_t seenTotal = 0;
    };

    struct Ending {
        Next next = Next::Deliver;
        HttpRequest::Delivered delivered;
        bool mayPass = false;
        std::string location;
    };

    Ending Attempt();
    Ending Perform(const std::string& url, std::uint64_t rangeFrom);
    Ending Judge(CURLcode code, long status, const std::string& location, const char* errorText);
    Ending Finished();
    void BeginBody();
    void BeginDownload(long status, curl_off_t announced);
    void StopWith(Stop why, std::string text);
    bool EndIsUnknown() const;
    bool IsConditional() const;
    std::uint64_t Cap() const { return request.order.get.maxBytes; }
    std::string TooLargeText() const;

    static size_t OnBody(char* data, size_t size, size_t count, void* user);
    static size_t OnHeader(char* data, size_t size, size_t count, void* user);
    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t);

    const CurlLibrary& curl;
    const HttpSettings& settings;
    HttpRequest& request;
    const bool live;
    const std::atomic<bool>& stopping;
    Pause pause;
    PartialDownload* download = nullptr;
    CURL* easy = nullptr;
    Hop hop;
    std::vector<unsigned char> body;
};

} // namespace platform
