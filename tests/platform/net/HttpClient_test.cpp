/*
 * Runs the client against a loopback server whose routes send fixed bytes, well formed or broken,
 * and checks the result, status, body, error and progress that each request then shows. Requests
 * are queued on a client, WaitForIdle lets them finish, and the shared request objects are read
 * afterwards. Two cases need no such wait: a refused address is done as soon as the call returns,
 * and destroying the client ends whatever it still holds. Each test makes its server before its
 * client, so the client goes first and the server outlives every transfer.
 */
#include "platform/net/HttpClient.h"

#include "tests/platform/net/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using Delivery = HttpClient::Delivery;

// Tries as many as the app makes, a millisecond apart.
const platform::HttpSettings Quick{.firstRetryDelay = std::chrono::milliseconds(1)};

// Copies by range, so zero bytes inside a body are kept and the comparison covers its full length.
std::string Text(const HttpRequest& request)
{
    auto bytes = request.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

// Gives a body in which misplaced data shows. The values run 0, 7, 14 up to 252, then 6, and
// repeat only after 253 bytes. That is no power of two, so a 4096-byte block lost or doubled
// shifts all that follows by 48 places in the pattern.
std::string Patterned(size_t size)
{
    std::string body(size, '\0');
    for (size_t i = 0; i < size; ++i)
        body[i] = static_cast<char>(i * 7 % 253);
    return body;
}

// The 3 bytes over 1 MiB leave a short last piece for any power-of-two buffer larger than one
// byte.
const std::string LargeBody = Patterned(1024 * 1024 + 3);

// Not held, so the server ends its side of the stream once the response is out; the cut answers
// below depend on that.
LocalHttpServer::Route Answer(std::string response) { return {std::move(response), false}; }

// Response() works out a correct Content-Length, so the faulty answers are spelled out by hand.
// The held route has an empty response: its client hears nothing at all, not even a status line.
std::map<std::string, LocalHttpServer::Route> Routes()
{
    return {
        {"/ok", Answer(LocalHttpServer::Response("200 OK", LargeBody))},
        {"/empty", Answer(LocalHttpServer::Response("200 OK", ""))},
        {"/missing", Answer(LocalHttpServer::Response("404 Not Found", "no such add-on"))},
        {"/moved", Answer(LocalHttpServer::Response("302 Found", "see elsewhere", "Location: /moved-here\r\n"))},
        {"/moved-here", Answer(LocalHttpServer::Response("200 OK", "the file"))},
        // 100 bytes announced, 10 sent, then the end of the stream.
        {"/short", Answer("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789")},
        {"/bad-length", Answer("HTTP/1.1 200 OK\r\nContent-Length: -7\r\nConnection: close\r\n\r\n0123456789")},
        {"/chunked", Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n")},
        // The last chunk never comes.
        {"/chunked-cut", Answer("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n")},
        // Neither a length nor chunks: the end of the stream may be anywhere in the file.
        {"/unframed", Answer("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n0123456789")},
        {"/hold", {"", true}},
    };
}

const char* Name(Delivery delivery) { return delivery == Delivery::AsItArrives ? "as it arrives" : "at WaitForIdle"; }

TEST(HttpClient, GetDeliversEachKindOfAnswer)
{
    // The address is a string made at run time, as the server's port is known only once it
    // listens.
    struct Case {
        std::string url;
        HttpResult result;
        long status;
        std::string body;
    };
    LocalHttpServer server(Routes());
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/ok";
    const Case cases[] = {
        {server.Url("/ok"), HttpResult::Success, 200, LargeBody},
        {"HTTP" + server.Url("/empty").substr(4), HttpResult::Success, 200, ""},
        {server.Url("/moved"), HttpResult::Success, 200, "the file"},
        {server.Url("/missing"), HttpResult::ServerRefused, 404, "no such add-on"},
        {server.Url("/short"), HttpResult::CutShort, 200, "0123456789"},
        {server.Url("/bad-length"), HttpResult::CutShort, 200, ""},
        {server.Url("/chunked"), HttpResult::Success, 200, "hello"},
        {server.Url("/chunked-cut"), HttpResult::CutShort, 200, "hello"},
        {server.Url("/unframed"), HttpResult::CutShort, 200, "0123456789"},
        {refused, HttpResult::NoNetwork, 0, ""},
    };
    for (Delivery delivery : {Delivery::AsItArrives, Delivery::AtWaitForIdle}) {
        HttpClient client(delivery, Quick);
        std::vector<std::shared_ptr<HttpRequest>> requests;
        // All are queued before the wait, so one client goes through good and broken answers in
        // turn, and requests[i] belongs to cases[i].
        for (auto& c : cases)
            requests.push_back(client.Get(c.url));
        client.WaitForIdle();
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const HttpRequest& request = *requests[i];
            SCOPED_TRACE(c.url + ", " + Name(delivery));
            ASSERT_TRUE(request.IsDone());
            EXPECT_EQ(ToString(request.Result()), ToString(c.result)) << request.Error();
            EXPECT_EQ(request.StatusCode(), c.status);
            // A body cut short keeps what arrived.
            EXPECT_TRUE(Text(request) == c.body) << request.Bytes().size() << " bytes";
            // An error text is there exactly when the request failed.
            EXPECT_EQ(request.Error().empty(), c.result == HttpResult::Success) << request.Error();
            if (c.result == HttpResult::Success) {
                // Exactly 1 even for an empty body and for a chunked one, whose length was never
                // announced.
                EXPECT_EQ(request.Progress(), 1.0f);
            }
            if (c.result == HttpResult::CutShort) {
                // Must hold without a known length too: the cut chunks and the unframed body may
                // not look finished.
                EXPECT_LT(request.Progress(), 1.0f);
            }
        }
    }
}

TEST(HttpClient, MalformedAnswerAfterAnotherAnswerEndsAsAnError)
{
    // A folded header line (one that starts with a space) right after an answer with a Location header: libcurl
    // 7.88 read freed memory here when the two shared a handle, which AddressSanitizer reports.
    LocalHttpServer server({
        {"/located", Answer("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nLocation: /x\r\n\r\nok")},
        {"/folded", Answer("HTTP/1.1 100L\n o\xactiotion: \r\nLo\xaction: /next\r\n")},
    });
    // A single client, with the Location answer asked for first: the order is what sets up the
    // case.
    HttpClient client(Delivery::AsItArrives, Quick);
    auto first = client.Get(server.Url("/located"));
    auto second = client.Get(server.Url("/folded"));
    client.WaitForIdle();
    EXPECT_EQ(ToString(first->Result()), ToString(HttpResult::Success));
    // Which failure it is doesn't matter here, only that a malformed answer is never taken for a
    // success.
    EXPECT_NE(ToString(second->Result()), ToString(HttpResult::Success));
    EXPECT_FALSE(second->Error().empty());
}

TEST(HttpClient, HeldRequestsShowNothingUntilWaitForIdle)
{
    LocalHttpServer server(Routes());
    HttpClient client(Delivery::AtWaitForIdle, Quick);
    auto first = client.Get(server.Url("/ok"));
    auto second = client.Get(server.Url("/missing"));
    // The worker takes one request at a time: once the second has reached the server, the first has ended.
    server.WaitUntilSeen(2);
    // From here to the wait, the first request has ended inside the client but must still look as
    // if it had not begun.
    EXPECT_FALSE(first->IsDone());
    EXPECT_EQ(first->Result(), HttpResult::InProgress);
    EXPECT_EQ(first->Progress(), 0.0f);
    EXPECT_TRUE(first->Bytes().empty());
    EXPECT_EQ(first->StatusCode(), 0);
    client.WaitForIdle();
    EXPECT_EQ(first->Result(), HttpResult::Success);
    EXPECT_EQ(first->Bytes().size(), LargeBody.size());
    EXPECT_EQ(second->Result(), HttpResult::ServerRefused);
}

TEST(HttpClient, RefusesAddressesOtherThanHttpsAndLoopbackHttpWithoutARequest)
{
    LocalHttpServer server(Routes());
    std::string hostAndPath = server.Url("/ok").substr(7); // "127.0.0.1:PORT/ok"
    const std::string refused[] = {
        "ftp://" + hostAndPath,
        "gopher://" + hostAndPath,
        "file:///etc/hostname",
        hostAndPath, // libcurl alone would guess http
        "httpx://" + hostAndPath,
        " http://" + hostAndPath,
        "http://",
        "http://" + hostAndPath + "\r\nX-Injected: 1",
        "",
        // Plain http elsewhere than this machine: what it carries could be read or changed on the way.
        "http://example.org/index.json",
        "http://127.0.0.1@example.org/index.json",
        "http://192.168.0.1/index.json",
    };
    HttpClient client(Delivery::AsItArrives, Quick);
    for (auto& url : refused) {
        // Both ways in are tried, since each has to refuse the address itself before anything is
        // queued.
        for (auto request : {client.Get(url), client.Download(url, std::filesystem::temp_directory_path())}) {
            // Done at once: no request went out.
            ASSERT_TRUE(request->IsDone()) << url;
            EXPECT_EQ(request->Result(), HttpResult::AddressRefused) << url;
            EXPECT_NE(request->Error().find("https"), std::string::npos) << request->Error();
            EXPECT_TRUE(request->Bytes().empty());
        }
    }
    client.WaitForIdle();
    // Counted after the wait, so a request that was queued in spite of its refusal would have
    // arrived by now.
    EXPECT_EQ(server.RequestsSeen(), 0);
}

TEST(HttpClient, DestructionCancelsTheTransferUnderWayAndTheQueued)
{
    LocalHttpServer server(Routes());
    for (Delivery delivery : {Delivery::AsItArrives, Delivery::AtWaitForIdle}) {
        // Declared outside the client's scope: the requests must stay readable after the client
        // has gone.
        std::shared_ptr<HttpRequest> held;
        std::shared_ptr<HttpRequest> queued;
        {
            HttpClient client(delivery, Quick);
            // The count runs on over both passes, so each waits for one more than it found: the
            // first for 1, the second for 2, as the queued request of the first pass never reached
            // the server.
            int seen = server.RequestsSeen();
            held = client.Get(server.Url("/hold"));
            queued = client.Get(server.Url("/ok"));
            // The held transfer is under way, waiting for an answer, when the client goes.
            server.WaitUntilSeen(seen + 1);
        }
        for (auto* request : {held.get(), queued.get()}) {
            SCOPED_TRACE(request->Url() + ", " + Name(delivery));
            // No WaitForIdle was called, so in the held delivery too it is the client's
            // destruction that has to publish the outcome.
            ASSERT_TRUE(request->IsDone());
            EXPECT_EQ(request->Result(), HttpResult::Cancelled);
            EXPECT_NE(request->Error().find("cancelled"), std::string::npos) << request->Error();
        }
    }
}

} // namespace
