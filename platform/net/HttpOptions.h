#pragma once

// What a caller may ask of the HTTP client: per request (HttpGetOptions), and for every request of one client
// (HttpSettings: timeouts, redirects, retries; tests shorten them).

#include <chrono>
#include <cstdint>
#include <string>

namespace platform {

// What tells one version of a body from another, as the server sent it (ETag quotes included, Last-Modified as
// an HTTP date); empty when the server sent none.
struct HttpValidators {
    std::string etag;
    std::string lastModified;

    bool operator==(const HttpValidators&) const = default;
};

struct HttpGetOptions {
    // The validators of the copy the caller holds, sent as If-None-Match and If-Modified-Since: a server that finds
    // them current answers 304, which ends as NotModified.
    HttpValidators held = {};
    // The most bytes the body may have (decoded, when compressed); 0 for no cap.
    std::uint64_t maxBytes = 0;
    // Asks for any encoding libcurl can decode (gzip among them); Bytes() are decoded.
    bool compressed = false;
};

struct HttpSettings {
    std::chrono::milliseconds connectTimeout{30'000};
    // A transfer that receives less than a byte a second for this long has gone silent and is given up.
    std::chrono::seconds silenceTimeout{60};
    // Redirects followed for one request before it ends as TooManyRedirects.
    int maxRedirects = 5;
    // Tries in all of a request whose failure may pass (no network, a connection dropped or gone silent, a 5xx
    // status); never of one refused with a 4xx, too large, cancelled or refused by address.
    int attempts = 3;
    // The wait before the first retry, doubled before each later one up to maxRetryDelay.
    std::chrono::milliseconds firstRetryDelay{1'000};
    std::chrono::milliseconds maxRetryDelay{30'000};
};

} // namespace platform
