// Each fault a server or the network can show, against a GET into memory and a download into a file: each ends
// with its own outcome, is tried again only when it may pass, and leaves no file that could pass for the body.

#include "platform/net/HttpClient.h"

#include "tests/platform/net/LocalHttpServer.h"
#include "tests/platform/net/ServedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::HttpClient;
using platform::HttpResult;
using servedfile::Served;

const std::string Body = servedfile::Patterned(256 * 1024);
const size_t Half = Body.size() / 2;

// Two tries, a millisecond apart; a server silent for a second has gone.
const platform::HttpSettings Settings{
    .silenceTimeout = std::chrono::seconds(1), .attempts = 2, .firstRetryDelay = std::chrono::milliseconds(1)};

LocalHttpServer::Route Raw(std::string response) { return {std::move(response)}; }

std::map<std::string, LocalHttpServer::Route> FaultRoutes()
{
    return {
        // One byte, then silence: libcurl averages the speed over several seconds, so a burst before the silence
        // would only make the test slower.
        {"/stall", {{}, true, Served{Body, "\"s\"", true, 1}}},
        {"/cut", {{}, false, Served{Body, "\"c\"", true, Half}}},
        {"/drop", {{}, false, Served{Body, "\"d\"", true, Half}, true}},
        {"/bad-length", Raw("HTTP/1.1 200 OK\r\nContent-Length: -7\r\nConnection: close\r\n\r\n0123456789")},
        {"/error", Raw(LocalHttpServer::Response("500 Internal Server Error", "server error"))},
        {"/missing", Raw(LocalHttpServer::Response("404 Not Found", "no such add-on"))},
        {"/loop", Raw(LocalHttpServer::Response("302 Found", "", "Location: /loop\r\n"))},
        {"/elsewhere", Raw(LocalHttpServer::Response("302 Found", "", "Location: http://example.org/addon\r\n"))},
        {"/large", {{}, false, Served{Body}}},
        {"/large-chunked", Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string("10000\r\n") +
                               std::string(0x10000, 'x') + "\r\n0\r\n\r\n")},
    };
}

struct Fault {
    const char* name;
    std::string path;
    uint64_t maxBytes;
    HttpResult result;
    long status;
    // A download tried again asks for the rest of its partial file.
    long downloadStatus;
    // Requests the server saw: a fault that may pass is tried again.
    int requests;
    std::string says;
};

// What a failed download leaves: no finished file, and a partial file that holds nothing but the body's start.
void ExpectNothingPassesForTheBody(const platform::HttpRequest& request, const std::filesystem::path& folder)
{
    EXPECT_TRUE(request.File().empty()) << request.File();
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.ends_with(".download")) << name;
        if (name.ends_with(".partial")) {
            std::string held = servedfile::Contents(entry.path());
            EXPECT_EQ(Body.compare(0, held.size(), held), 0) << name << " holds " << held.size() << " bytes";
        }
    }
}

TEST(HttpClientFaults, EachEndsInItsOwnOutcomeAndLeavesNoFileThatPassesForTheBody)
{
    LocalHttpServer server(FaultRoutes());
    const Fault faults[] = {
        {"a server gone silent mid-body", "/stall", 0, HttpResult::CutShort, 200, 206, 2, "cut short"},
        {"a body cut short", "/cut", 0, HttpResult::CutShort, 200, 206, 2, "cut short"},
        {"a dropped connection", "/drop", 0, HttpResult::CutShort, 200, 206, 2, "cut short"},
        {"a bad Content-Length", "/bad-length", 0, HttpResult::CutShort, 200, 200, 1, "cut short"},
        {"a server error", "/error", 0, HttpResult::ServerRefused, 500, 500, 2, "HTTP status 500"},
        {"a missing file", "/missing", 0, HttpResult::ServerRefused, 404, 404, 1, "HTTP status 404"},
        {"a redirect loop", "/loop", 0, HttpResult::TooManyRedirects, 0, 0, 6, "More than 5 redirects"},
        {"a redirect to plain http elsewhere", "/elsewhere", 0, HttpResult::AddressRefused, 0, 0, 1,
         "http://example.org"},
        {"a length over the cap", "/large", Body.size() - 1, HttpResult::TooLarge, 200, 200, 1, "larger than"},
        {"chunks over the cap", "/large-chunked", 1000, HttpResult::TooLarge, 200, 200, 1, "larger than"},
    };
    for (bool download : {false, true}) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(fault.name) + (download ? ", download" : ", GET"));
            TempDir folder;
            int before = server.RequestsSeen();
            std::shared_ptr<platform::HttpRequest> request;
            {
                HttpClient client(HttpClient::Delivery::AsItArrives, Settings);
                request = download ? client.Download(server.Url(fault.path), folder.Path(), fault.maxBytes)
                                   : client.Get(server.Url(fault.path), {.maxBytes = fault.maxBytes});
                client.WaitForIdle();
            }
            EXPECT_EQ(ToString(request->Result()), ToString(fault.result)) << request->Error();
            EXPECT_NE(request->Error().find(fault.says), std::string::npos) << request->Error();
            EXPECT_EQ(request->StatusCode(), download ? fault.downloadStatus : fault.status);
            EXPECT_EQ(server.RequestsSeen() - before, fault.requests);
            EXPECT_FALSE(request->Outcome().Ok());
            if (download)
                ExpectNothingPassesForTheBody(*request, folder.Path());
        }
    }
}

TEST(HttpClientFaults, NoServerIsNoNetworkAndIsTriedAgain)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/index.json";
    TempDir folder;
    HttpClient client(HttpClient::Delivery::AtWaitForIdle, Settings);
    auto get = client.Get(url);
    auto download = client.Download(url, folder.Path());
    client.WaitForIdle();
    for (auto* request : {get.get(), download.get()}) {
        EXPECT_EQ(ToString(request->Result()), ToString(HttpResult::NoNetwork));
        EXPECT_NE(request->Error().find("could not be reached"), std::string::npos) << request->Error();
        EXPECT_EQ(request->StatusCode(), 0);
    }
}

TEST(HttpClientFaults, ATooLargeDownloadLeavesNoPartialFile)
{
    LocalHttpServer server(FaultRoutes());
    TempDir folder;
    HttpClient client(HttpClient::Delivery::AsItArrives, Settings);
    auto request = client.Download(server.Url("/large"), folder.Path(), 1000);
    client.WaitForIdle();
    EXPECT_EQ(request->Result(), HttpResult::TooLarge);
    EXPECT_EQ(request->Outcome().GetError().kind, platform::ErrorKind::TooLarge);
    // It could never be finished: nothing is kept for a later try.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

} // namespace
