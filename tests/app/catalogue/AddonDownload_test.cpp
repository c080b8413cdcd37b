// The road of an online add-on's file against a local server: fetched, held to the index, refused and deleted when
// it is not the promised file, each failure told apart, a retry that then succeeds, and a cancel whose partial file
// the next Start takes up.

#include "app/catalogue/AddonDownload.h"

#include "platform/crypto/Sha256.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalHttpServer.h"
#include "tests/platform/net/ServedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::HttpClient;
using servedfile::Contents;
using servedfile::Sequence;
using servedfile::Served;
using State = AddonDownload::State;
using Failure = AddonDownload::Failure;

// 256 KiB. Half and Promised are computed from it, so it has to be defined before them: globals of
// one source file are initialised in order of definition.
const std::string Body = servedfile::Patterned(256 * 1024);
const size_t Half = Body.size() / 2;
// Size and hash are both taken from Body, so exactly these bytes keep the promise.
const CatalogueFile Promised{"addon.mcpack", Body.size(), *platform::Sha256Digest::FromHex(platform::Sha256Hex(Body))};

// The Content-Length is that of the body given, so even a body of the wrong size arrives as a
// complete, well-formed answer and not as a broken transfer.
std::string Answer(const std::string& status, const std::string& body = "")
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Sorted, since a directory is listed in no particular order. The error code keeps a folder that
// does not exist from throwing; it gives an empty list.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A download into a folder of its own, its check run at once (as the worker would, then the UI thread), and the
// HTTP client's work taken in at each Frame as a headless run takes it.
struct Road {
    // One attempt only: the client must not retry by itself, or a failure would be hidden from the
    // download and the first answer of a test server used up.
    explicit Road(HttpClient::Delivery delivery = HttpClient::Delivery::AtWaitForIdle)
        : http(delivery, {.attempts = 1, .firstRetryDelay = std::chrono::milliseconds(1)})
    {}

    void Frame()
    {
        // The client's work comes first, so that Poll finds what has arrived in the same frame.
        http.WaitForIdle();
        download.Poll();
    }
    // Frames until the download stops moving; a guard against a hang, not a measure of time.
    void Settle()
    {
        // Both states count as moving, since a finished transfer still has its check ahead. After
        // 100 frames the loop gives up and the caller's state check fails.
        for (int i = 0;
             i < 100 && (download.CurrentState() == State::Downloading || download.CurrentState() == State::Checking);
             ++i)
            Frame();
    }
    std::filesystem::path Folder() const { return dir.Path() / "downloads"; }

    // The order of these members matters: download uses the client and a path inside dir, so it is
    // built last and destroyed first.
    TempDir dir;
    HttpClient http;
    AddonDownload download{http, dir.Path() / "downloads", [](std::function<void()> work, std::function<void()> then) {
                               work();
                               then();
                           }};
};

TEST(AddonDownload, FetchesThePromisedFileOrRefusesAndDeletesAnother)
{
    struct Case {
        const char* what;
        std::string served;
        State state;
        Failure failure;
    };
    std::string altered = Body;
    // Flips one bit, which leaves the size as promised, so only the hash can tell the difference.
    altered[1000] ^= 1;
    const Case cases[] = {
        {"the promised file", Answer("200 OK", Body), State::Ready, Failure::None},
        {"the promised size, another hash", Answer("200 OK", altered), State::Failed, Failure::NotAsPromised},
        {"more than promised", Answer("200 OK", Body + "tail"), State::Failed, Failure::NotAsPromised},
        {"less than promised", Answer("200 OK", Body.substr(0, Half)), State::Failed, Failure::NotAsPromised},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalHttpServer server({{"/addon.mcpack", {c.served}}});
        Road road;
        road.download.Start(server.Url("/addon.mcpack"), Promised);
        // Nothing has been taken in yet: the transfer moves on only with the frames that follow.
        EXPECT_EQ(road.download.CurrentState(), State::Downloading);
        road.Settle();
        EXPECT_EQ(road.download.CurrentState(), c.state);
        EXPECT_EQ(road.download.LastFailure(), c.failure);
        if (c.state == State::Ready) {
            EXPECT_EQ(road.download.File().parent_path(), road.Folder());
            // Compared as a plain truth value, so that a mismatch does not print two strings of
            // 256 KiB.
            EXPECT_TRUE(Contents(road.download.File()) == Body);
            EXPECT_EQ(road.download.BytesReceived(), Body.size());
        } else {
            // Nothing that could pass for the add-on stays.
            EXPECT_EQ(Names(road.Folder()), std::vector<std::string>{});
        }
    }
}

TEST(AddonDownload, EachFailureIsToldApartAndARetryThenSucceeds)
{
    struct Case {
        const char* what;
        Served first;
        // The whole first answer; where it is empty, the handler in first answers instead.
        std::string firstAnswer;
        Failure failure;
        long status;
        // Where the second request must resume from; 0 means that its range is not checked.
        std::uint64_t resumedBytes;
    };
    const Case cases[] = {
        {"the server refused", {}, Answer("500 Internal Server Error", "down"), Failure::ServerRefused, 500, 0},
        {"not found", {}, Answer("404 Not Found"), Failure::ServerRefused, 404, 0},
        {"cut short", Served{Body, "\"v1\"", true, Half}, "", Failure::CutShort, 0, Half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by pointer because an atomic cannot be copied into the capture; copies of the
        // handler then share one count.
        auto count = std::make_shared<std::atomic<int>>(0);
        LocalHttpServer server({{"/addon.mcpack", {{}, false, [c, count](const std::string& head) {
                                                       // fetch_add returns the count before the addition,
                                                       // so only the first request gets the failing answer.
                                                       if (count->fetch_add(1) == 0)
                                                           return c.firstAnswer.empty() ? c.first(head) : c.firstAnswer;
                                                       return Served{Body}(head);
                                                   }}}});
        Road road;
        road.download.Start(server.Url("/addon.mcpack"), Promised);
        road.Settle();
        ASSERT_EQ(road.download.CurrentState(), State::Failed);
        EXPECT_EQ(road.download.LastFailure(), c.failure);
        EXPECT_EQ(road.download.StatusCode(), c.status);

        // The same object is started again from its failed state, with no call in between to reset
        // it.
        road.download.Start(server.Url("/addon.mcpack"), Promised);
        road.Settle();
        EXPECT_EQ(road.download.CurrentState(), State::Ready);
        EXPECT_TRUE(Contents(road.download.File()) == Body);
        if (c.resumedBytes != 0) {
            // The last request seen is the retry. After the cut at half of 262144 bytes it has to
            // ask for bytes=131072- and not for the whole file.
            EXPECT_NE(server.Heads().back().find("Range: bytes=" + std::to_string(c.resumedBytes) + "-"),
                      std::string::npos)
                << server.Heads().back();
        }
    }
}

TEST(AddonDownload, WithoutANetworkSaysSo)
{
    std::string address;
    {
        // The server lives only inside this block, so the address stays well formed but nothing
        // answers there any more.
        LocalHttpServer gone({});
        address = gone.Url("/addon.mcpack");
    }
    Road road;
    road.download.Start(address, Promised);
    road.Settle();
    EXPECT_EQ(road.download.CurrentState(), State::Failed);
    EXPECT_EQ(road.download.LastFailure(), Failure::NoNetwork);
}

TEST(AddonDownload, CancelKeepsThePartialFileAndTheNextStartTakesItUp)
{
    // Half the file, then nothing until the client gives up; then the rest, with ranges.
    LocalHttpServer server(
        {{"/addon.mcpack", {{}, true, Sequence{{Served{Body, "\"v1\"", true, Half}, Served{Body}}}}}});
    // Bytes have to be counted while the answer is still open. With the default delivery they
    // would come in at WaitForIdle, which the test does not call before cancelling.
    Road road(HttpClient::Delivery::AsItArrives);
    road.download.Start(server.Url("/addon.mcpack"), Promised);
    // Waits in steps of 1 ms, about 20 s at the least before it gives up.
    for (int i = 0; i < 20000 && road.download.BytesReceived() < Half; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(road.download.BytesReceived(), Half);

    road.download.Cancel();
    EXPECT_EQ(road.download.CurrentState(), State::Idle);
    // The state is Idle at once, but the client may still be winding the request down; the folder
    // is listed only after that.
    road.http.WaitForIdle();
    std::vector<std::string> kept = Names(road.Folder());
    ASSERT_EQ(kept.size(), 2u) << "the partial file and its validators";

    road.download.Start(server.Url("/addon.mcpack"), Promised);
    road.Settle();
    EXPECT_EQ(road.download.CurrentState(), State::Ready);
    EXPECT_TRUE(Contents(road.download.File()) == Body);
    // The range shows that the second Start went on from the kept half; the right contents alone
    // could also come from a full download.
    EXPECT_NE(server.Heads().back().find("Range: bytes=" + std::to_string(Half) + "-"), std::string::npos);
}

// A file an earlier run finished is used when it is still the promised one, and fetched anew when it is not.
TEST(AddonDownload, AFileFinishedEarlierIsCheckedBeforeAnythingIsFetched)
{
    LocalHttpServer server({{"/addon.mcpack", {Answer("200 OK", Body)}}});
    Road earlier;
    earlier.download.Start(server.Url("/addon.mcpack"), Promised);
    earlier.Settle();
    ASSERT_EQ(earlier.download.CurrentState(), State::Ready);

    // A second download over the same folder shares nothing with the first but the client and the
    // files on disk, much as after a restart.
    AddonDownload again(earlier.http, earlier.Folder(), [](std::function<void()> work, std::function<void()> then) {
        work();
        then();
    });
    again.Start(server.Url("/addon.mcpack"), Promised);
    // Ready without a single frame, because the check runs inside Start. The one request counted
    // below is the one made by the earlier download.
    EXPECT_EQ(again.CurrentState(), State::Ready);
    EXPECT_EQ(server.RequestsSeen(), 1);

    CatalogueFile newer = Promised;
    // A well-formed hash that the file on disk does not have; name and size stay the same, so the
    // hash alone forces a new fetch.
    newer.sha256 = *platform::Sha256Digest::FromHex(std::string(64, 'b'));
    again.Start(server.Url("/addon.mcpack"), newer);
    EXPECT_EQ(again.CurrentState(), State::Downloading);
}

} // namespace
