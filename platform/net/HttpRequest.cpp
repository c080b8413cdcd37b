#include "platform/net/HttpRequest.h"

#include <cassert>

namespace platform {

std::string_view ToString(HttpResult result)
{
    switch (result) {
    case HttpResult::InProgress:
        return "in progress";
    case HttpResult::Success:
        return "success";
    case HttpResult::ConnectionError:
        return "connection error";
    case HttpResult::ProtocolError:
        return "protocol error";
    case HttpResult::DataError:
        return "data error";
    }
    return "unknown";
}

HttpRequest::HttpRequest(std::string address) : url(std::move(address)) {}

HttpResult HttpRequest::Result() const
{
    return IsDone() ? outcome.result : HttpResult::InProgress;
}

const std::string& HttpRequest::Error() const
{
    static const std::string none;
    return IsDone() ? outcome.error : none;
}

long HttpRequest::StatusCode() const
{
    return IsDone() ? outcome.status : 0;
}

std::span<const unsigned char> HttpRequest::Bytes() const
{
    if (!IsDone())
        return {};
    return outcome.bytes;
}

void HttpRequest::Complete(Outcome finished)
{
    assert(!done.load() && "an HTTP request completed twice");
    assert(finished.result != HttpResult::InProgress);
    outcome = std::move(finished);
    progress.store(outcome.progress, std::memory_order_relaxed);
    done.store(true, std::memory_order_release);
}

} // namespace platform
