/*
 * Carries one request from its address to a final outcome, on the thread that calls Run. Run
 * repeats Attempt while the failure may pass; Attempt follows redirects and restarts by calling
 * Perform once for each answer; Perform sets up a libcurl handle and blocks while the callbacks
 * take in headers, body and progress. The callbacks leave what they learn in `hop`, reset for each
 * answer, and Judge turns that, libcurl's code and the HTTP status into the next step. A GET
 * gathers its bytes in `body`, a download in its partial file, which lasts from one try to the
 * next.
 */
#include "platform/net/HttpTransfer.h"

#include "platform/net/PartialDownload.h"
#include "platform/net/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

namespace platform {

namespace {

// A GET's buffer is reserved from the Content-Length, up to this much; past it the buffer grows with the bytes
// that really arrive, so a header that lies cannot claim memory that no body fills.
constexpr curl_off_t MaxReserve = curl_off_t{1} << 30;
// libcurl hands a download's body over in pieces of this size at most; its default (16 KB) costs a callback and a
// write for every 16 KB of a 100 MB file.
constexpr long DownloadBufferSize = 512 * 1024;

// 304 is left out: it answers a conditional GET and leads to no other address.
bool IsRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Held validators and stored If-Range values go into header lines: one with a line break would add headers.
bool IsHeaderValue(std::string_view value)
{
    // An empty value is unfit too, which is how validators that nobody holds come to send no line.
    return !value.empty() &&
           std::none_of(value.begin(), value.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // A header line reaches OnHeader with its CR LF still on, so the end is trimmed of line breaks
    // as well as blanks.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Both positions count from 0 and `last` is included, so the range holds last - first + 1 bytes;
// `size` is empty when the server sent "*".
struct ContentRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::optional<std::uint64_t> size;
};

std::optional<std::uint64_t> Number(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: an empty part, a sign, a trailing blank or a number past 64
    // bits gives nothing rather than a value cut off.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// "bytes FIRST-LAST/SIZE" or "bytes FIRST-LAST/*".
std::optional<ContentRange> ParseContentRange(std::string_view value)
{
    if (!value.starts_with("bytes "))
        return std::nullopt;
    value.remove_prefix(6);
    size_t dash = value.find('-');
    size_t slash = value.find('/');
    if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
        return std::nullopt;
    auto first = Number(value.substr(0, dash));
    auto last = Number(value.substr(dash + 1, slash - dash - 1));
    std::string_view size = value.substr(slash + 1);
    if (!first || !last || *last < *first)
        return std::nullopt;
    ContentRange range{*first, *last, std::nullopt};
    if (size != "*") {
        range.size = Number(size);
        // Positions start at 0, so the size must exceed the last one: "bytes 100-199/200" passes,
        // "bytes 100-200/200" does not.
        if (!range.size || *range.size <= *last)
            return std::nullopt;
    }
    return range;
}

// Failures of the transport that a later try may not meet: the network came back, the server was restarted.
bool MayPass(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return true;
    // A certificate that fails verification lands here, for instance: IsCut does not list it
    // either, so it ends as NoNetwork after a single try.
    default: return false;
    }
}

// Whether a failure of the transport means the answer came in part (or the connection went while it came), rather
// than that no server could be reached.
bool IsCut(CURLcode code, bool answered)
{
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_WEIRD_SERVER_REPLY: // a malformed answer, such as a bad Content-Length
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_RANGE_ERROR: return true;
    // A timeout while connecting has no status yet and counts as NoNetwork; one after a 200 has
    // begun to arrive counts as CutShort. MayPass allows another try for both.
    case CURLE_OPERATION_TIMEDOUT: return answered;
    default: return false;
    }
}

} // namespace

HttpTransfer::HttpTransfer(const CurlLibrary& library, const HttpSettings& chosen, HttpRequest& made, bool showLive,
                           const std::atomic<bool>& clientStopping, Pause between)
    : curl(library), settings(chosen), request(made), live(showLive), stopping(clientStopping),
      pause(std::move(between))
{}

HttpRequest::Delivered HttpTransfer::Failed(HttpResult result, std::string error)
{
    HttpRequest::Delivered failed;
    failed.result = result;
    failed.error = std::move(error);
    return failed;
}

std::string HttpTransfer::AddressRefusal(const std::string& url)
{
    return "Only https addresses, and http ones on this machine, can be downloaded: " + url;
}

HttpRequest::Delivered HttpTransfer::Run()
{
    // Declared outside the loop so that each try goes on from what the one before it wrote.
    std::optional<PartialDownload> partial;
    if (request.IsDownload()) {
        partial.emplace(request.order.folder, request.Url());
        if (Status opened = partial->Open(); !opened)
            return Failed(HttpResult::StorageError, opened.GetError().Message());
        download = &*partial;
    }
    std::chrono::milliseconds delay = settings.firstRetryDelay;
    // At least one try is made, whatever the settings say. With the defaults, three tries are
    // parted by waits of 1 s and 2 s; with more tries the waits go on as 4, 8, 16 and then 30 s,
    // where maxRetryDelay holds them.
    for (int attempt = 1;; ++attempt) {
        Ending ending = Attempt();
        if (!ending.mayPass || attempt >= settings.attempts)
            return std::move(ending.delivered);
        if (!pause(delay)) {
            // The wait was broken off, so the outcome is Cancelled rather than the last failure,
            // but it keeps the figures that try had reached.
            HttpRequest::Delivered cancelled = Cancelled();
            cancelled.progress = ending.delivered.progress;
            cancelled.received = ending.delivered.received;
            cancelled.total = ending.delivered.total;
            return cancelled;
        }
        delay = std::min(delay * 2, settings.maxRetryDelay);
    }
}

HttpTransfer::Ending HttpTransfer::Attempt()
{
    // Each try begins again at the address asked for, not where redirects led the last one.
    std::string url = request.Url();
    // Local to the try: after a restart that is cut in its turn, the next try may resume the newly
    // written partial file.
    bool mayResume = download != nullptr;
    for (int redirects = 0;;) {
        Ending ending = Perform(url, mayResume ? download->Resumable() : 0);
        if (ending.next == Next::Deliver)
            return ending;
        if (ending.next == Next::StartOver) {
            // Once: an answer from the first byte cannot ask for another start.
            mayResume = false;
            continue;
        }
        // Only redirects count, not a restart at the same address. With a maximum of 5, the sixth
        // redirect ends the request.
        if (++redirects > settings.maxRedirects)
            return {
                Next::Deliver,
                Failed(HttpResult::TooManyRedirects, "More than " + std::to_string(settings.maxRedirects) +
                                                         " redirects: the address leads round in a loop or too far."),
                false,
                {}};
        // Checked before anything is sent there, so a redirect cannot lead to an address that
        // would have been refused at first.
        if (!IsFetchableAddress(ending.location))
            return {Next::Deliver,
                    Failed(HttpResult::AddressRefused, "A redirect led elsewhere. " + AddressRefusal(ending.location)),
                    false,
                    {}};
        url = std::move(ending.location);
    }
}

HttpTransfer::Ending HttpTransfer::Perform(const std::string& url, std::uint64_t rangeFrom)
{
    // NOTE: a handle of its own for each transfer. A reused handle carries state from one answer to the next,
    // and this libcurl (7.88) then frees a header it still reads when a malformed answer follows another.
    std::unique_ptr<CURL, decltype(curl.EasyCleanup)> handle(curl.EasyInit(), curl.EasyCleanup);
    if (!handle)
        return {Next::Deliver, Failed(HttpResult::NoNetwork, "libcurl could not make a transfer handle."), false, {}};
    // BeginBody, EndIsUnknown and Finished query this handle, so it has to stay set until Judge
    // has returned.
    easy = handle.get();
    hop = Hop{};
    hop.rangeFrom = rangeFrom;

    curl_slist* lines = nullptr;
    auto addLine = [&](const std::string& name, const std::string& value) {
        if (IsHeaderValue(value))
            if (curl_slist* longer = curl.SlistAppend(lines, (name + ": " + value).c_str()))
                lines = longer;
    };
    const HttpGetOptions& get = request.order.get;
    if (!download) {
        addLine("If-None-Match", get.held.etag);
        addLine("If-Modified-Since", get.held.lastModified);
    } else if (rangeFrom > 0) {
        // The partial file's length is also the position of the first byte it lacks: 100 bytes
        // held give "bytes=100-".
        addLine("Range", "bytes=" + std::to_string(rangeFrom) + "-");
        addLine("If-Range", download->IfRange());
    }
    // libcurl keeps the pointer and does not copy the list, so the lines must live until the
    // transfer is over.
    std::unique_ptr<curl_slist, decltype(curl.SlistFreeAll)> headerLines(lines, curl.SlistFreeAll);

    char errorText[CURL_ERROR_SIZE] = {};
    curl.EasySetopt(easy, CURLOPT_URL, url.c_str());
    curl.EasySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by Attempt, which checks each address and counts them.
    curl.EasySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // No signals: they would reach whichever thread the process chose, and timeouts work without them.
    curl.EasySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The option function is variadic and reads a long here, so the cast is needed; another
    // integer type could be misread.
    curl.EasySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
    // Less than 1 byte a second throughout the silence timeout ends the transfer as
    // CURLE_OPERATION_TIMEDOUT. No limit is set on the whole duration, so a slow transfer that
    // keeps moving goes on.
    curl.EasySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.EasySetopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.silenceTimeout.count()));
    curl.EasySetopt(easy, CURLOPT_USERAGENT, "modshelf");
    curl.EasySetopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl.EasySetopt(easy, CURLOPT_HTTPHEADER, lines);
    // A download does not ask for compression: its file's length serves as the Range offset, so
    // the bytes stored must be the bytes the server counts.
    if (get.compressed && !download)
        curl.EasySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    if (download)
        curl.EasySetopt(easy, CURLOPT_BUFFERSIZE, DownloadBufferSize);
    curl.EasySetopt(easy, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl.EasySetopt(easy, CURLOPT_WRITEDATA, this);
    curl.EasySetopt(easy, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl.EasySetopt(easy, CURLOPT_HEADERDATA, this);
    curl.EasySetopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::OnProgress);
    curl.EasySetopt(easy, CURLOPT_XFERINFODATA, this);
    // libcurl leaves progress calls off by default, and without them OnProgress could not notice a
    // cancel or the client stopping.
    curl.EasySetopt(easy, CURLOPT_NOPROGRESS, 0L);

    CURLcode code = curl.EasyPerform(easy);
    long status = 0;
    curl.EasyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    // With redirects not followed, libcurl reports here the address one would lead to, already
    // made absolute. The text belongs to the handle, hence the copy handed to Judge.
    const char* location = nullptr;
    curl.EasyGetinfo(easy, CURLINFO_REDIRECT_URL, &location);
    Ending ending = Judge(code, status, location ? location : "", errorText);
    // The buffer is destroyed before the handle, being declared after it, so libcurl must let go
    // of it before cleanup.
    curl.EasySetopt(easy, CURLOPT_ERRORBUFFER, nullptr);
    easy = nullptr;
    return ending;
}

// The order of the tests matters: the reason a callback gave comes first, then cancelling,
// redirects, 304 and error statuses, and only what is left is judged by libcurl's code alone.
HttpTransfer::Ending HttpTransfer::Judge(CURLcode code, long status, const std::string& location, const char* errorText)
{
    auto deliver = [&](HttpResult result, std::string error, bool mayPass = false) {
        Ending ending{Next::Deliver, Failed(result, std::move(error)), mayPass, {}};
        ending.delivered.status = status;
        ending.delivered.received = hop.base + static_cast<std::uint64_t>(hop.seenNow);
        ending.delivered.total = hop.seenTotal > 0 ? hop.base + static_cast<std::uint64_t>(hop.seenTotal) : 0;
        ending.delivered.progress = request.Progress();
        // A request that is not live never had SetProgress called, so its share is worked out here
        // from the last figures OnProgress saw.
        if (!live && ending.delivered.total > 0)
            ending.delivered.progress =
                std::min(1.0f, static_cast<float>(ending.delivered.received) / ending.delivered.total);
        return ending;
    };
    if (code == CURLE_OK && (status / 100) == 2 && !hop.began)
        BeginBody(); // an empty body: the file is begun all the same
    // Read after BeginBody, which may itself set a stop, and before `code`, which says only that a
    // callback refused the data.
    switch (hop.stop) {
    case Stop::TooLarge:
        // Kept, the partial file would be taken up by the next download of this address.
        if (download)
            download->Discard();
        return deliver(HttpResult::TooLarge, hop.stopText);
    case Stop::Storage: return deliver(HttpResult::StorageError, hop.stopText);
    case Stop::StartOver: return {Next::StartOver, {}, false, {}};
    case Stop::BadRange: return deliver(HttpResult::CutShort, hop.stopText);
    case Stop::None: break;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return deliver(HttpResult::Cancelled, Cancelled().error);
    std::string text = errorText[0] ? errorText : curl.EasyStrerror(code);
    if (code == CURLE_OK && IsRedirect(status) && !location.empty())
        return {Next::Follow, {}, false, location};
    // A 304 that nobody asked for is no success: it falls through to the status test below and
    // ends as ServerRefused.
    if (code == CURLE_OK && status == 304 && IsConditional()) {
        Ending ending = deliver(HttpResult::NotModified, "");
        ending.delivered.validators = hop.headers.validators.etag.empty() && hop.headers.validators.lastModified.empty()
                                          ? request.order.get.held
                                          : hop.headers.validators;
        return ending;
    }
    // The partial file outgrew the file on the server: it cannot be taken up, only started again.
    if (status == 416 && hop.rangeFrom > 0)
        return {Next::StartOver, {}, false, {}};
    // An error status wins over a body cut short: what arrived is an error page either way, never the file.
    if (status >= 400) {
        // Only the 5xx range is worth another try: a 503 is retried, a 404 is final.
        Ending ending = deliver(HttpResult::ServerRefused, "The server refused: HTTP status " + std::to_string(status),
                                status >= 500);
        if (!download)
            ending.delivered.bytes = std::move(body);
        return ending;
    }
    if (code == CURLE_OK && status / 100 != 2)
        return deliver(HttpResult::ServerRefused,
                       "The server answered with HTTP status " + std::to_string(status) + ", which leads nowhere.");
    // Not retried, but a GET still hands over the bytes that came, under a result that says they
    // may be incomplete.
    if (code == CURLE_OK && EndIsUnknown()) {
        Ending ending = deliver(HttpResult::CutShort, "The answer announced neither its length nor chunks, so it "
                                                      "cannot be known to be whole.");
        ending.delivered.bytes = std::move(body);
        return ending;
    }
    if (code == CURLE_OK)
        return Finished();
    // The status stays 0 when no answer's header arrived.
    bool answered = status != 0;
    bool cut = IsCut(code, answered);
    Ending ending =
        deliver(cut ? HttpResult::CutShort : HttpResult::NoNetwork,
                (cut ? "The answer was cut short: " : "The server could not be reached: ") + text, MayPass(code));
    // Moving the bytes out also leaves `body` empty, so a retry does not append to the remains of
    // this try. A download's bytes stay in its partial file.
    ending.delivered.bytes = std::move(body);
    return ending;
}

HttpTransfer::Ending HttpTransfer::Finished()
{
    Ending ending;
    HttpRequest::Delivered& delivered = ending.delivered;
    delivered.result = HttpResult::Success;
    // Stands only if libcurl cannot tell the status; the call below replaces it with the real one,
    // such as 206 for a resumed download.
    delivered.status = 200;
    curl.EasyGetinfo(easy, CURLINFO_RESPONSE_CODE, &delivered.status);
    delivered.validators = hop.headers.validators;
    delivered.progress = 1;
    if (download) {
        Result<std::filesystem::path> finished = download->Finish();
        if (!finished)
            return {Next::Deliver, Failed(HttpResult::StorageError, finished.GetError().Message()), false, {}};
        delivered.file = std::move(finished).Value();
        delivered.resumedFrom = hop.base;
        // Counts the whole file: 100 bytes held before and 100 received now give 200.
        delivered.received = delivered.total = hop.base + hop.bodyBytes;
    } else {
        // The size has to be read before the bytes are moved out.
        delivered.received = delivered.total = body.size();
        delivered.bytes = std::move(body);
    }
    return ending;
}

void HttpTransfer::StopWith(Stop why, std::string text)
{
    hop.stop = why;
    hop.stopText = std::move(text);
}

std::string HttpTransfer::TooLargeText() const
{
    return "The answer is larger than the " + std::to_string(Cap()) + " bytes allowed.";
}

bool HttpTransfer::IsConditional() const
{
    const HttpValidators& held = request.order.get.held;
    return !download && (!held.etag.empty() || !held.lastModified.empty());
}

// Runs once for each answer, at its first piece of body or from Judge when a 2xx had none. The
// headers are complete by then, so this is where the answer is accepted, dropped or stopped before
// a byte is stored.
void HttpTransfer::BeginBody()
{
    hop.began = true;
    long status = 0;
    curl.EasyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t announced = -1;
    curl.EasyGetinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (download) {
        BeginDownload(status, announced);
        return;
    }
    // A redirect's body is dropped; an error page is kept for the caller to read.
    hop.kept = !IsRedirect(status) && status != 304;
    if (!hop.kept)
        return;
    // An encoded body's length says little of what it decodes to: the cap is then held to the decoded bytes alone.
    if (Cap() > 0 && !hop.headers.encoded && announced > 0 && static_cast<std::uint64_t>(announced) > Cap()) {
        StopWith(Stop::TooLarge, TooLargeText());
        return;
    }
    // A length of 5 GB with no cap reserves 1 GB; with a cap of 1 MB, 1 MB. The cap counts here
    // even for an encoded body, whose announced length may pass it.
    if (announced > 0) {
        curl_off_t reserve = std::min(announced, MaxReserve);
        if (Cap() > 0)
            reserve = std::min<curl_off_t>(reserve, static_cast<curl_off_t>(Cap()));
        try {
            body.reserve(static_cast<size_t>(reserve));
        } catch (const std::bad_alloc&) {
            // The bytes themselves will say whether memory lasts.
        }
    }
}

void HttpTransfer::BeginDownload(long status, curl_off_t announced)
{
    if (status / 100 != 2)
        return; // a redirect's body or an error page: nothing of it is written
    if (status == 206) {
        // A restart would send this same request without a Range and could meet the same answer
        // again and again, so the request ends here instead.
        if (hop.rangeFrom == 0) {
            StopWith(Stop::BadRange, "The server sent part of the file when the whole was asked for.");
            return;
        }
        std::optional<ContentRange> range = ParseContentRange(hop.headers.contentRange);
        const HttpValidators& held = download->Held();
        const std::string& etag = hop.headers.validators.etag;
        // The ETags are compared only when both sides have one; otherwise the If-Range sent with
        // the request is what told the server which version is held.
        bool sameFile = etag.empty() || held.etag.empty() || etag == held.etag;
        // With 100 bytes held, "bytes 100-199/200" and a length of 100 fit: it starts at 100, 199
        // - 100 + 1 is 100, and 199 + 1 is the size. "bytes 100-149/200" is refused, as it would
        // leave the file short of its end. An unannounced length or a size of "*" skips its own
        // check.
        bool fits = range && range->first == hop.rangeFrom &&
                    (announced < 0 || static_cast<std::uint64_t>(announced) == range->last - range->first + 1) &&
                    (!range->size || *range->size == range->last + 1);
        if (!sameFile || !fits) {
            StopWith(Stop::StartOver, {});
            return;
        }
        // From here on every count adds these bytes, since libcurl counts only those of this
        // answer. Restart leads to a file that begins at 0, and there the base is left alone.
        hop.base = hop.rangeFrom;
    } else if (Status restarted = download->Restart(hop.headers.validators); !restarted) {
        StopWith(Stop::Storage, restarted.GetError().Message());
        return;
    }
    hop.kept = true;
    // The cap holds for the whole file: 100 bytes held and 100 announced are too many for a cap of
    // 150.
    if (Cap() > 0 && announced > 0 && hop.base + static_cast<std::uint64_t>(announced) > Cap())
        StopWith(Stop::TooLarge, TooLargeText());
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    Hop& hop = transfer.hop;
    size_t length = size * count;
    if (!hop.began)
        transfer.BeginBody();
    if (hop.stop != Stop::None)
        return 0; // libcurl ends the transfer with CURLE_WRITE_ERROR; Judge reads why from `stop`
    // A dropped body must still be reported as taken, or libcurl would end the transfer with an
    // error and the redirect would be lost.
    if (!hop.kept)
        return length;
    // Tested before the piece is stored, so nothing over the cap is kept. With a cap of 1000 and
    // 900 bytes in, a piece of 100 passes and one of 200 stops the transfer.
    if (transfer.Cap() > 0 && hop.base + hop.bodyBytes + length > transfer.Cap()) {
        transfer.StopWith(Stop::TooLarge, transfer.TooLargeText());
        return 0;
    }
    if (transfer.download) {
        if (Status written = transfer.download->Append(data, length); !written) {
            transfer.StopWith(Stop::Storage, written.GetError().Message());
            return 0;
        }
    } else {
        try {
            // An exception must not travel up through libcurl, which is C code, so running out of
            // memory becomes a stop instead.
            transfer.body.insert(transfer.body.end(), data, data + length);
        } catch (const std::bad_alloc&) {
            transfer.StopWith(Stop::Storage, "No memory was left for the answer.");
            return 0;
        }
    }
    hop.bodyBytes += length;
    return length;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    Headers& headers = transfer.hop.headers;
    size_t length = size * count;
    std::string_view line(data, length);
    size_t colon = line.find(':');
    std::string name(line.substr(0, colon == std::string_view::npos ? line.size() : colon));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value(colon == std::string_view::npos ? std::string_view() : Trimmed(line.substr(colon + 1)));
    // A status line opens each answer, and one transfer can bring several, such as an interim 100
    // before the real one. Starting afresh keeps the headers of one from being taken for those of
    // the next.
    if (name.starts_with("http/")) {
        headers = Headers{};
    } else if (name == "content-length") {
        headers.announcedLength = true;
    } else if (name == "transfer-encoding") {
        std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
        headers.chunked = headers.chunked || value.find("chunked") != std::string::npos;
    } else if (name == "content-encoding") {
        headers.encoded = value != "identity";
    } else if (name == "etag") {
        headers.validators.etag = std::move(value);
    } else if (name == "last-modified") {
        headers.validators.lastModified = std::move(value);
    } else if (name == "content-range") {
        headers.contentRange = std::move(value);
    }
    // Any other count would make libcurl give up the transfer, so unused lines are reported as
    // taken too.
    return length;
}

// HTTP/1 answers end cleanly only at their announced length or the last chunk; one that just stops could have been
// cut anywhere. HTTP/2 and later frame every answer.
bool HttpTransfer::EndIsUnknown() const
{
    long version = 0;
    curl.EasyGetinfo(easy, CURLINFO_HTTP_VERSION, &version);
    bool framed = version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1;
    return !framed && !hop.headers.announcedLength && !hop.headers.chunked;
}

int HttpTransfer::OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<HttpTransfer*>(user);
    // Comes before the test of `kept`, so that a cancel also works while connecting or while a
    // body is being dropped.
    if (transfer.stopping.load(std::memory_order_relaxed) || transfer.request.cancelled.load(std::memory_order_relaxed))
        return 1; // libcurl ends the transfer with CURLE_ABORTED_BY_CALLBACK
    Hop& hop = transfer.hop;
    if (!hop.kept)
        return 0;
    // Noted even when nothing is shown live, because Judge takes the final figures of a failed
    // request from here.
    hop.seenNow = now;
    hop.seenTotal = total;
    if (transfer.live)
        transfer.request.SetProgress(hop.base + static_cast<std::uint64_t>(now),
                                     total > 0 ? hop.base + static_cast<std::uint64_t>(total) : 0);
    return 0;
}

} // namespace platform
