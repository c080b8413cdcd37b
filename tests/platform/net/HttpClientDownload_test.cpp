// Downloads into a file: taken up again after a cut only while the server still has the same file, progress while
// they run, and a cancel that stops one and keeps its partial file for the next.

#include "platform/net/HttpClient.h"

#include "tests/platform/net/LocalHttpServer.h"
#include "tests/platform/net/ServedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

namespace {

using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using servedfile::Contents;
using servedfile::Sequence;
using servedfile::Served;
using Delivery = HttpClient::Delivery;

const std::string Body = servedfile::Patterned(512 * 1024);
const std::string NewBody = servedfile::Patterned(300 * 1024, 11);
const size_t Half = Body.size() / 2;

platform::HttpSettings Tries(int attempts)
{
    return {.attempts = attempts, .firstRetryDelay = std::chrono::milliseconds(1)};
}

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void ExpectFinished(const HttpRequest& request, const std::filesystem::path& folder, const std::string& body)
{
    ASSERT_EQ(ToString(request.Result()), ToString(HttpResult::Success)) << request.Error();
    EXPECT_TRUE(request.Outcome().Ok());
    EXPECT_EQ(request.File().parent_path(), folder);
    EXPECT_TRUE(Contents(request.File()) == body) << std::filesystem::file_size(request.File()) << " bytes";
    EXPECT_EQ(request.BytesReceived(), body.size());
    EXPECT_EQ(request.TotalBytes(), body.size());
    EXPECT_EQ(request.Progress(), 1.0f);
    // Nothing of the partial file stays beside the finished one, which never carries the partial's name.
    EXPECT_EQ(Names(folder), std::vector<std::string>{request.File().filename().string()});
    EXPECT_TRUE(request.File().string().ends_with(".download")) << request.File();
}

TEST(HttpClientDownload, TakesUpACutDownloadOnlyWhileTheServerHasTheSameFile)
{
    struct Case {
        const char* name;
        // What the server answers after the first download was cut at half.
        std::vector<Served> then;
        std::string body;
        uint64_t resumedFrom;
        int requests;
    };
    const Served cut{Body, "\"v1\"", true, Half};
    const Case cases[] = {
        {"the same file, with ranges", {Served{Body}}, Body, Half, 2},
        {"a server that ignores Range", {Served{Body, "\"v1\"", false}}, Body, 0, 2},
        {"a changed file, If-Range compared", {Served{NewBody, "\"v2\""}}, NewBody, 0, 2},
        {"a changed file, If-Range ignored",
         {Served{.body = NewBody, .etag = "\"v2\"", .comparesIfRange = false}},
         NewBody,
         0,
         3},
        {"a range answer from the wrong byte", {Served{.body = Body, .misplacedRange = true}}, Body, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Served> answers{cut};
        answers.insert(answers.end(), c.then.begin(), c.then.end());
        LocalHttpServer server({{"/addon.mcaddon", {{}, false, Sequence{answers}}}});
        TempDir folder;
        // One try each, as if the app had stopped between the two.
        HttpClient client(Delivery::AsItArrives, Tries(1));
        auto first = client.Download(server.Url("/addon.mcaddon"), folder.Path());
        client.WaitForIdle();
        ASSERT_EQ(first->Result(), HttpResult::CutShort) << first->Error();
        EXPECT_EQ(first->BytesReceived(), Half);
        EXPECT_EQ(first->TotalBytes(), Body.size());

        auto second = client.Download(server.Url("/addon.mcaddon"), folder.Path());
        client.WaitForIdle();
        ExpectFinished(*second, folder.Path(), c.body);
        EXPECT_EQ(second->ResumedFrom(), c.resumedFrom);
        std::vector<std::string> heads = server.Heads();
        ASSERT_EQ(heads.size(), static_cast<size_t>(c.requests));
        EXPECT_EQ(servedfile::RangeFrom(heads[1]), Half);
        EXPECT_EQ(servedfile::HeaderOf(heads[1], "If-Range"), "\"v1\"");
        // Starting over asks for the whole file.
        EXPECT_EQ(servedfile::RangeFrom(heads.back()), c.requests == 3 ? std::nullopt : std::optional<uint64_t>(Half));
    }
}

TEST(HttpClientDownload, ATryAfterACutTakesUpFromThePartialFile)
{
    for (Delivery delivery : {Delivery::AsItArrives, Delivery::AtWaitForIdle}) {
        LocalHttpServer server(
            {{"/addon.mcaddon", {{}, false, Sequence{{Served{Body, "\"v1\"", true, Half}, Served{Body}}}}}});
        TempDir into;
        HttpClient client(delivery, Tries(2));
        auto request = client.Download(server.Url("/addon.mcaddon"), into.Path());
        client.WaitForIdle();
        ExpectFinished(*request, into.Path(), Body);
        EXPECT_EQ(request->ResumedFrom(), Half);
        EXPECT_EQ(server.RequestsSeen(), 2);
    }
}

// Polls until `done` holds; a guard against a hang, not a measure of time.
template <class Condition>
bool Eventually(Condition done)
{
    for (int i = 0; i < 20000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

TEST(HttpClientDownload, ProgressShowsWhileItRunsAndCancelKeepsThePartialForTheNext)
{
    // Half the file, then nothing until the client gives up; then the whole file, with ranges.
    LocalHttpServer server(
        {{"/addon.mcaddon", {{}, true, Sequence{{Served{Body, "\"v1\"", true, Half}, Served{Body}}}}}});
    TempDir folder;
    HttpClient client(Delivery::AsItArrives, Tries(1));
    auto request = client.Download(server.Url("/addon.mcaddon"), folder.Path());
    ASSERT_TRUE(Eventually([&] { return request->BytesReceived() == Half; })) << request->BytesReceived();
    EXPECT_EQ(request->TotalBytes(), Body.size());
    EXPECT_FLOAT_EQ(request->Progress(), 0.5f);
    EXPECT_FALSE(request->IsDone());

    client.Cancel(request);
    client.WaitForIdle();
    EXPECT_EQ(ToString(request->Result()), ToString(HttpResult::Cancelled));
    EXPECT_EQ(request->Outcome().GetError().kind, platform::ErrorKind::Cancelled);
    EXPECT_TRUE(request->File().empty());
    EXPECT_FLOAT_EQ(request->Progress(), 0.5f);
    std::vector<std::string> kept = Names(folder.Path());
    ASSERT_EQ(kept.size(), 2u) << "the partial file and its validators";
    EXPECT_TRUE(Contents(folder.Path() / kept[0]) == Body.substr(0, Half)) << kept[0];

    auto next = client.Download(server.Url("/addon.mcaddon"), folder.Path());
    client.WaitForIdle();
    ExpectFinished(*next, folder.Path(), Body);
    EXPECT_EQ(next->ResumedFrom(), Half);
}

TEST(HttpClientDownload, CancelEndsAQueuedRequestWithoutARequest)
{
    LocalHttpServer server({{"/hold", {{}, true}}, {"/addon.mcaddon", {{}, false, Served{Body}}}});
    for (Delivery delivery : {Delivery::AsItArrives, Delivery::AtWaitForIdle}) {
        SCOPED_TRACE(delivery == Delivery::AsItArrives ? "as it arrives" : "at WaitForIdle");
        TempDir folder;
        HttpClient client(delivery, Tries(1));
        int seen = server.RequestsSeen();
        auto held = client.Get(server.Url("/hold"));
        auto queued = client.Download(server.Url("/addon.mcaddon"), folder.Path());
        server.WaitUntilSeen(seen + 1);
        client.Cancel(queued);
        // Delivered as any outcome is: at once as it arrives, at the next WaitForIdle otherwise.
        EXPECT_EQ(queued->IsDone(), delivery == Delivery::AsItArrives);
        client.Cancel(held);
        client.WaitForIdle();
        EXPECT_EQ(queued->Result(), HttpResult::Cancelled);
        EXPECT_EQ(held->Result(), HttpResult::Cancelled);
        EXPECT_EQ(server.RequestsSeen(), seen + 1);
        // A request that has ended stays as it ended.
        client.Cancel(held);
        EXPECT_EQ(held->Result(), HttpResult::Cancelled);
    }
}

} // namespace
