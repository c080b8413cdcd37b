#include "platform/net/HttpClient.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>

namespace platform {

namespace {

// The body's buffer is reserved from the Content-Length, up to this much; past it the buffer grows with the bytes
// that really arrive, so a header that lies cannot claim memory that no body fills.
constexpr curl_off_t MaxReserve = curl_off_t{1} << 30;

bool IsDataFailure(CURLcode code)
{
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY: // a malformed answer, such as a bad Content-Length
    case CURLE_WRITE_ERROR:        // the body could not be stored (no memory)
    case CURLE_FILESIZE_EXCEEDED:
        return true;
    default:
        return false;
    }
}

} // namespace

// One transfer on the worker thread: what libcurl's callbacks fill in.
struct HttpTransfer {
    const CurlLibrary& curl;
    HttpClient& client;
    HttpRequest& request;
    HttpRequest::Outcome outcome;
    CURL* easy;
    bool live;
    bool reserved = false;
    // What framing the last answer's headers announced; a new status line (a redirect, a 100 Continue) resets it.
    bool announcedLength = false;
    bool chunked = false;

    static HttpRequest::Outcome Failure(std::string error)
    {
        HttpRequest::Outcome failed;
        failed.result = HttpResult::ConnectionError;
        failed.error = std::move(error);
        return failed;
    }
    static HttpRequest::Outcome Refused(const std::string& url)
    {
        return Failure("Only http and https addresses can be downloaded: " + url);
    }
    static HttpRequest::Outcome Cancelled() { return Failure("The download was cancelled."); }

    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        size_t length = size * count;
        try {
            if (!transfer.reserved) {
                transfer.reserved = true;
                curl_off_t expected = -1;
                const CurlLibrary& curl = transfer.curl;
                if (curl.EasyGetinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected) == CURLE_OK &&
                    expected > 0)
                    transfer.outcome.bytes.reserve(static_cast<size_t>(std::min(expected, MaxReserve)));
            }
            transfer.outcome.bytes.insert(transfer.outcome.bytes.end(), data, data + length);
        } catch (const std::bad_alloc&) {
            return 0; // libcurl ends the transfer with CURLE_WRITE_ERROR
        }
        return length;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        size_t length = size * count;
        std::string line(data, length);
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
        if (line.starts_with("http/")) {
            transfer.announcedLength = false;
            transfer.chunked = false;
        } else if (line.starts_with("content-length:")) {
            transfer.announcedLength = true;
        } else if (line.starts_with("transfer-encoding:") && line.find("chunked") != std::string::npos) {
            transfer.chunked = true;
        }
        return length;
    }

    // HTTP/1 answers end cleanly only at their announced length or the last chunk; one that just stops could have
    // been cut anywhere. HTTP/2 and later frame every answer.
    bool EndIsUnknown() const
    {
        long version = 0;
        curl.EasyGetinfo(easy, CURLINFO_HTTP_VERSION, &version);
        bool framed = version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1;
        return !framed && !announcedLength && !chunked;
    }

    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
    {
        auto& transfer = *static_cast<HttpTransfer*>(user);
        if (transfer.client.Stopping())
            return 1; // libcurl ends the transfer with CURLE_ABORTED_BY_CALLBACK
        if (total > 0) {
            float share = std::min(1.0f, static_cast<float>(now) / static_cast<float>(total));
            transfer.outcome.progress = share;
            if (transfer.live)
                transfer.request.SetProgress(share);
        }
        return 0;
    }

    void Perform()
    {
        char errorText[CURL_ERROR_SIZE] = {};
        curl.EasySetopt(easy, CURLOPT_URL, request.Url().c_str());
        curl.EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl.EasySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // libcurl drops the bodies of the redirects it follows: only the last answer's body reaches OnBody.
        curl.EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl.EasySetopt(easy, CURLOPT_MAXREDIRS, 10L);
        // No signals: they would reach whichever thread the process chose, and timeouts work without them.
        curl.EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl.EasySetopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
        curl.EasySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl.EasySetopt(easy, CURLOPT_LOW_SPEED_TIME, 60L);
        curl.EasySetopt(easy, CURLOPT_USERAGENT, "modshelf");
        curl.EasySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl.EasySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
        curl.EasySetopt(easy, CURLOPT_WRITEDATA, this);
        curl.EasySetopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
        curl.EasySetopt(easy, CURLOPT_HEADERDATA, this);
        curl.EasySetopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
        curl.EasySetopt(easy, CURLOPT_XFERINFODATA, this);
        curl.EasySetopt(easy, CURLOPT_NOPROGRESS, 0L);

        CURLcode code = curl.EasyPerform(easy);
        curl.EasySetopt(easy, CURLOPT_ERRORBUFFER, nullptr);
        long status = 0;
        curl.EasyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        outcome.status = status;
        std::string text = errorText[0] ? errorText : curl.EasyStrerror(code);
        // An error status wins over a body cut short: what arrived is an error page either way, never the file.
        if (status >= 400) {
            outcome.result = HttpResult::ProtocolError;
            outcome.error = "HTTP status " + std::to_string(status);
        } else if (code == CURLE_OK && EndIsUnknown()) {
            outcome.result = HttpResult::DataError;
            outcome.error = "The answer announced neither its length nor chunks, so it cannot be known to be whole.";
        } else if (code == CURLE_OK) {
            outcome.result = HttpResult::Success;
            outcome.progress = 1;
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            outcome = Cancelled();
        } else {
            outcome.result = IsDataFailure(code) ? HttpResult::DataError : HttpResult::ConnectionError;
            outcome.error = std::move(text);
        }
    }
};

HttpClient::HttpClient(Delivery mode) : delivery(mode)
{
    worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(mutex);
        stopping.store(true, std::memory_order_relaxed);
    }
    workArrived.notify_all();
    worker.join();
    // Nobody will wait for idle any more: publish what was held, so no holder of a request waits for ever.
    for (auto& [request, outcome] : held)
        request->Complete(std::move(outcome));
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url)
{
    auto request = std::make_shared<HttpRequest>(std::move(url));
    if (!IsWebAddress(request->Url())) {
        request->Complete(HttpTransfer::Refused(request->Url()));
        return request;
    }
    {
        std::lock_guard lock(mutex);
        queue.push_back(request);
        ++unfinished;
    }
    workArrived.notify_one();
    return request;
}

void HttpClient::WaitForIdle()
{
    std::vector<Finished> ready;
    {
        std::unique_lock lock(mutex);
        workEnded.wait(lock, [this] { return unfinished == 0; });
        ready.swap(held);
    }
    for (auto& [request, outcome] : ready)
        request->Complete(std::move(outcome));
}

void HttpClient::Run()
{
    // libcurl is opened at the first request, here on the worker, so that a run that downloads nothing never pays
    // for it and start-up never waits for it.
    const CurlLibrary* curl = nullptr;
    bool opened = false;
    std::string unusable;
    for (;;) {
        std::shared_ptr<HttpRequest> request;
        {
            std::unique_lock lock(mutex);
            workArrived.wait(lock, [this] { return Stopping() || !queue.empty(); });
            if (queue.empty())
                break;
            request = std::move(queue.front());
            queue.pop_front();
        }
        if (Stopping()) {
            Finish(std::move(request), HttpTransfer::Cancelled());
            continue;
        }
        if (!opened) {
            opened = true;
            curl = OpenCurlLibrary(&unusable);
        }
        // NOTE: a handle of its own for each transfer. A reused handle carries state from one answer to the next,
        // and this libcurl (7.88) then frees a header it still reads when a malformed answer follows another.
        CURL* easy = curl ? curl->EasyInit() : nullptr;
        if (!easy) {
            Finish(std::move(request),
                   HttpTransfer::Failure(curl ? "libcurl could not make a transfer handle." : unusable));
            continue;
        }
        HttpTransfer transfer{*curl, *this, *request, {}, easy, delivery == Delivery::AsItArrives};
        transfer.Perform();
        curl->EasyCleanup(easy);
        Finish(std::move(request), std::move(transfer.outcome));
    }
}

void HttpClient::Finish(std::shared_ptr<HttpRequest> request, HttpRequest::Outcome outcome)
{
    // Done before it counts as ended, so that WaitForIdle returning means done.
    if (delivery == Delivery::AsItArrives)
        request->Complete(std::move(outcome));
    {
        std::lock_guard lock(mutex);
        if (delivery == Delivery::AtWaitForIdle)
            held.emplace_back(std::move(request), std::move(outcome));
        --unfinished;
    }
    workEnded.notify_all();
}

} // namespace platform
