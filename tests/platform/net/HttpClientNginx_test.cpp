// The client against a real web server, nginx, serving a catalogue folder as a CDN would: the index fetched
// conditionally and gzipped, an add-on downloaded, stopped part way and taken up again with a range.

#include "platform/net/HttpClient.h"

#include "tests/platform/net/LocalNginx.h"
#include "tests/platform/net/ServedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

using platform::HttpClient;
using platform::HttpGetOptions;
using platform::HttpResult;
using platform::HttpValidators;

// Builds a listing of 200 entries in memory. The separator goes before each entry but the first,
// so the array has no trailing comma. Each entry is at least 68 characters, so the whole passes
// 13,600 bytes, far over the 1000-byte caps used below, and its near-identical entries pack well
// under gzip.
std::string IndexJson()
{
    std::string json = "{\"version\": 1, \"addons\": [";
    for (int i = 0; i < 200; ++i)
        json += std::string(i ? ", " : "") + "{\"id\": \"addon-" + std::to_string(i) + "\", \"file\": \"addons/addon-" +
                std::to_string(i) + ".mcaddon\", \"size\": 1048576}";
    return json + "]}\n";
}

const std::string Index = IndexJson();
const std::string Addon = servedfile::Patterned(4 * 1024 * 1024);

class HttpClientNginx : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here returns before nginx is made, and gtest then leaves out the test body, so
        // the tests may use the pointer without checking it.
        if (LocalNginx::Binary().empty())
            GTEST_SKIP() << "nginx is not installed (Debian: nginx); the tests against a real server are skipped";
        catalogue.Write("index.json", Index);
        catalogue.Write("addons/big.mcaddon", Addon);
        nginx = std::make_unique<LocalNginx>(catalogue.Path());
        // A fatal failure in SetUp also keeps the test body from running against a server that
        // never started.
        ASSERT_TRUE(nginx->Running()) << nginx->Error();
    }

    // Members go in reverse order: the client first, which cancels what it still has under way,
    // then the server, then the two folders they work in.
    TempDir catalogue;
    // Downloads land here and not in the catalogue, so that a partial file is never among the
    // files served.
    TempDir data;
    std::unique_ptr<LocalNginx> nginx;
    HttpClient client{HttpClient::Delivery::AsItArrives,
                      platform::HttpSettings{.firstRetryDelay = std::chrono::milliseconds(1)}};
};

// Copies the body into a string so that it can be compared with the text that was served.
std::string Text(const platform::HttpRequest& request)
{
    auto bytes = request.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(HttpClientNginx, TheIndexComesGzippedAndThenAsNotModifiedWhileItsValidatorsHold)
{
    auto first = client.Get(nginx->Url("/index.json"), {.compressed = true});
    client.WaitForIdle();
    ASSERT_EQ(ToString(first->Result()), ToString(HttpResult::Success)) << first->Error();
    EXPECT_TRUE(Text(*first) == Index) << "decoded";
    // Copied out, since the cases below send the two validators apart as well as together. An
    // empty one would turn its case into a plain GET, hence the two checks.
    const HttpValidators held = first->Validators();
    EXPECT_FALSE(held.etag.empty());
    EXPECT_FALSE(held.lastModified.empty());
    // What went over the wire was the gzipped body.
    std::vector<std::string> log = nginx->AccessLog();
    ASSERT_FALSE(log.empty());
    // The byte count follows the status in the log line: adding 5 steps over " 200 " and
    // std::stoul stops at the first character that is no digit, so " 200 812 " gives 812.
    size_t sent = std::stoul(log.back().substr(log.back().find(" 200 ") + 5));
    EXPECT_LT(sent, Index.size() / 4) << log.back();

    struct Case {
        const char* name;
        HttpGetOptions options;
        HttpResult result;
    };
    // Validators are written as ETag, then date, and an empty string leaves that one out. A
    // validator that doesn't match must bring the whole body back. Both caps are below the decoded
    // size, so asking for gzip must not change the outcome.
    const Case cases[] = {
        {"the ETag held", {.held = {held.etag, ""}, .compressed = true}, HttpResult::NotModified},
        {"the date held", {.held = {"", held.lastModified}}, HttpResult::NotModified},
        {"both held", {.held = held}, HttpResult::NotModified},
        {"another ETag", {.held = {"\"another\"", ""}}, HttpResult::Success},
        {"an earlier date", {.held = {"", "Mon, 01 Jan 2001 00:00:00 GMT"}}, HttpResult::Success},
        {"a cap below the decoded size", {.maxBytes = 1000, .compressed = true}, HttpResult::TooLarge},
        {"a cap below the size", {.maxBytes = 1000}, HttpResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = client.Get(nginx->Url("/index.json"), c.options);
        client.WaitForIdle();
        EXPECT_EQ(ToString(request->Result()), ToString(c.result)) << request->Error();
        // NotModified counts as a good outcome just as Success does; of these cases only the
        // capped ones fail.
        EXPECT_TRUE(request->Outcome().Ok() == (c.result != HttpResult::TooLarge));
        // A 304 brings no body, so the caller has to go on using the copy it holds; the validators
        // are still filled in for its next request.
        if (c.result == HttpResult::NotModified) {
            EXPECT_EQ(request->StatusCode(), 304);
            EXPECT_TRUE(request->Bytes().empty());
            EXPECT_EQ(request->Validators().etag.empty(), false);
        }
        if (c.result == HttpResult::Success) {
            EXPECT_TRUE(Text(*request) == Index);
        }
    }
}

TEST_F(HttpClientNginx, AnIndexWithItsGzipCopyBesideItComesAsThatCopyAndIsCappedDecoded)
{
    // Text that packs tightly: its copy is far below the cap that its decoded bytes pass.
    std::string large;
    // Ends at 4 MiB or up to one index more, about four times the cap set below.
    while (large.size() < 4 * 1024 * 1024)
        large += Index;
    catalogue.Write("large.json", large);
    // Without -k gzip would remove large.json and leave only large.json.gz, while the test needs
    // both side by side.
    ASSERT_EQ(RunProgram({"gzip", "-k", "-9", (catalogue.Path() / "large.json").string()}), 0);
    const size_t copy = std::filesystem::file_size(catalogue.Path() / "large.json.gz");
    // Keeps the capped request meaningful: with the copy under 1 MiB, only counting decoded bytes
    // can make it too large.
    ASSERT_LT(copy, 1024u * 1024);

    auto whole = client.Get(nginx->Url("/large.json"), {.compressed = true});
    client.WaitForIdle();
    ASSERT_EQ(ToString(whole->Result()), ToString(HttpResult::Success)) << whole->Error();
    EXPECT_TRUE(Text(*whole) == large) << "decoded";
    std::vector<std::string> log = nginx->AccessLog();
    ASSERT_FALSE(log.empty());
    // The exact size of the file on disk shows that the ready copy was sent, not one packed for
    // this request.
    EXPECT_EQ(std::stoul(log.back().substr(log.back().find(" 200 ") + 5)), copy) << log.back();

    auto capped = client.Get(nginx->Url("/large.json"), {.maxBytes = 1024 * 1024, .compressed = true});
    client.WaitForIdle();
    EXPECT_EQ(ToString(capped->Result()), ToString(HttpResult::TooLarge)) << capped->Error();
    EXPECT_TRUE(capped->Bytes().empty());
}

TEST_F(HttpClientNginx, ADownloadStoppedPartWayIsTakenUpWithARange)
{
    // Whole-file requests under /slow/ come slowly, so the download is still under way when it is cancelled.
    const std::string url = nginx->Url("/slow/addons/big.mcaddon");
    auto stopped = client.Download(url, data.Path());
    // Waits for the first bytes in steps of a millisecond, at most 20,000 of them, so a server
    // that sends nothing fails the next check and doesn't hang the test.
    for (int i = 0; i < 20000 && stopped->BytesReceived() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(stopped->BytesReceived(), 0u);
    EXPECT_EQ(stopped->TotalBytes(), Addon.size());
    client.Cancel(stopped);
    client.WaitForIdle();
    ASSERT_EQ(ToString(stopped->Result()), ToString(HttpResult::Cancelled)) << stopped->Error();
    uint64_t kept = stopped->BytesReceived();
    // Had the whole file arrived before the cancel took hold, there would be nothing left to
    // resume.
    ASSERT_LT(kept, Addon.size());

    // Only the same address and folder tie this request to the stopped one; the partial file left
    // in the folder supplies the rest.
    auto resumed = client.Download(url, data.Path());
    client.WaitForIdle();
    ASSERT_EQ(ToString(resumed->Result()), ToString(HttpResult::Success)) << resumed->Error();
    EXPECT_GT(resumed->ResumedFrom(), 0u);
    EXPECT_TRUE(servedfile::Contents(resumed->File()) == Addon);
    std::vector<std::string> log = nginx->AccessLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(" 206 "), std::string::npos) << log.back();
    // The range is open-ended and starts where the partial file ended: resuming from 65536 must
    // log "bytes=65536-".
    EXPECT_NE(log.back().find("bytes=" + std::to_string(resumed->ResumedFrom()) + "-"), std::string::npos)
        << log.back();
}

TEST_F(HttpClientNginx, AHeadlessDownloadIsDoneAtWaitForIdleWhole)
{
    HttpClient headless(HttpClient::Delivery::AtWaitForIdle);
    auto request = headless.Download(nginx->Url("/addons/big.mcaddon"), data.Path());
    // Holds however fast the transfer is, because this delivery shows nothing before WaitForIdle.
    EXPECT_FALSE(request->IsDone());
    headless.WaitForIdle();
    ASSERT_EQ(ToString(request->Result()), ToString(HttpResult::Success)) << request->Error();
    // Each test gets a new fixture and so an empty data folder, with no partial file to take up.
    EXPECT_EQ(request->ResumedFrom(), 0u);
    EXPECT_TRUE(servedfile::Contents(request->File()) == Addon);
}

} // namespace
