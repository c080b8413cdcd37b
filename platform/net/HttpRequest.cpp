/*
 * Hands an outcome over to polling threads without a lock. While a transfer runs, only the relaxed
 * progress figures move; Complete then writes the plain outcome and releases the done flag last,
 * and the getters acquire that flag through IsDone before they read the outcome. Until then they
 * give InProgress, zero or an empty value, so a caller may poll at any moment.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>
#include <cassert>

namespace platform {

std::string_view ToString(HttpResult result)
{
    switch (result) {
    case HttpResult::InProgress: return "in progress";
    case HttpResult::Success: return "success";
    case HttpResult::NotModified: return "not modified";
    case HttpResult::NoNetwork: return "no network";
    case HttpResult::ServerRefused: return "server refused";
    case HttpResult::CutShort: return "cut short";
    case HttpResult::TooLarge: return "too large";
    case HttpResult::TooManyRedirects: return "too many redirects";
    case HttpResult::Cancelled: return "cancelled";
    case HttpResult::AddressRefused: return "address refused";
    case HttpResult::StorageError: return "storage error";
    }
    // The switch has no default, so a compiler can warn of a result left out; only a value outside
    // the enumeration gets here.
    return "unknown";
}

HttpRequest::HttpRequest(std::string address, Order what) : url(std::move(address)), order(std::move(what)) {}

HttpResult HttpRequest::Result() const { return IsDone() ? outcome.result : HttpResult::InProgress; }

const std::string& HttpRequest::Error() const
{
    // Static, because the reference returned before the request is done must outlive the call.
    static const std::string none;
    return IsDone() ? outcome.error : none;
}

platform::Status HttpRequest::Outcome() const
{
    HttpResult result = Result();
    if (result == HttpResult::Success || result == HttpResult::NotModified)
        return {};
    ErrorKind kind = result == HttpResult::TooLarge    ? ErrorKind::TooLarge
                     : result == HttpResult::Cancelled ? ErrorKind::Cancelled
                                                       : ErrorKind::Failed;
    return platform::Error{kind, "Cannot download", url, IsDone() ? outcome.error : "it is still under way"};
}

long HttpRequest::StatusCode() const { return IsDone() ? outcome.status : 0; }

std::span<const unsigned char> HttpRequest::Bytes() const
{
    if (!IsDone())
        return {};
    // The span points into the request's own bytes, so it is valid only while the request lives.
    return outcome.bytes;
}

const HttpValidators& HttpRequest::Validators() const
{
    static const HttpValidators none;
    return IsDone() ? outcome.validators : none;
}

const std::filesystem::path& HttpRequest::File() const
{
    static const std::filesystem::path none;
    return IsDone() ? outcome.file : none;
}

std::uint64_t HttpRequest::ResumedFrom() const { return IsDone() ? outcome.resumedFrom : 0; }

void HttpRequest::SetProgress(std::uint64_t bytesReceived, std::uint64_t totalBytes)
{
    received.store(bytesReceived, std::memory_order_relaxed);
    total.store(totalBytes, std::memory_order_relaxed);
    // With no size known the share stays as it was. 30 of 120 bytes give 0.25, and the min holds
    // it at 1 when more arrives than was announced.
    if (totalBytes > 0) {
        float share = std::min(1.0f, static_cast<float>(bytesReceived) / static_cast<float>(totalBytes));
        progress.store(share, std::memory_order_relaxed);
    }
}

void HttpRequest::Complete(Delivered finished)
{
    assert(!done.load() && "an HTTP request completed twice");
    assert(finished.result != HttpResult::InProgress);
    outcome = std::move(finished);
    // For a request held back until WaitForIdle, these are the first figures a poller sees.
    progress.store(outcome.progress, std::memory_order_relaxed);
    received.store(outcome.received, std::memory_order_relaxed);
    total.store(outcome.total, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

} // namespace platform
