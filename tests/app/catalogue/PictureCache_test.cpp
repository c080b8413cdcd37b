/*
 * Checks a disk cache of pictures against a local HTTP server: fetching, refusal, eviction by last
 * use, and what a restart finds. A request returns the file if it is stored; otherwise it returns
 * nothing, and a fetch may follow. The client hands over finished downloads in WaitForIdle, and
 * Poll then takes them in and announces them through Arrived, so a frame calls the two in that
 * order. Pictures are one letter repeated, which lets the tests derive address, size and digest
 * from the letter. Disk work runs at once except in the test that holds it back to watch the
 * folder being read.
 */
#include "app/catalogue/PictureCache.h"

#include "platform/crypto/Sha256.h"
#include "platform/net/HttpClient.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tests/platform/net/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The disk work at once, on the test's thread, so that a Poll ends with everything it took in.
void RightAway(std::function<void()> work, std::function<void()> then)
{
    work();
    then();
}

// The disk work held back until the test runs it, as a busy worker would.
struct HeldWork {
    void operator()(std::function<void()> work, std::function<void()> then)
    {
        held.emplace_back(std::move(work), std::move(then));
    }
    void RunAll()
    {
        // Taken out of held first: a callback may queue more work, which would otherwise grow the
        // vector while it is walked. What is added meanwhile waits for the next RunAll.
        auto now = std::move(held);
        held.clear();
        for (auto& [work, then] : now) {
            work();
            then();
        }
    }
    std::vector<std::pair<std::function<void()>, std::function<void()>>> held;
};

using platform::LogLevel;

constexpr std::uint64_t PictureSize = 100;

// Pictures of PictureSize bytes each, told apart by their letter.
std::string Bytes(char letter) { return std::string(PictureSize, letter); }

// The size and digest a picture must match, computed from the bytes themselves; the path stays
// empty because the tests pass the address separately.
CatalogueFile Expected(const std::string& bytes)
{
    return CatalogueFile{"", bytes.size(), *platform::Sha256Digest::FromHex(platform::Sha256Hex(bytes))};
}

std::string Read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::map<std::string, LocalHttpServer::Route> Served(const std::map<std::string, std::string>& bodies)
{
    std::map<std::string, LocalHttpServer::Route> routes;
    for (const auto& [path, body] : bodies)
        routes[path] = {LocalHttpServer::Response("200 OK", body)};
    return routes;
}

class PictureCacheTest : public ::testing::Test {
protected:
    // The letters a to d are served as Expected describes them; short.png is one byte short, 99 of
    // 100, and wrong.png is compared with the digest of another letter. Other paths have no route,
    // as /gone.png in the refusal test.
    PictureCacheTest()
        : server(Served({{"/a.png", Bytes('a')},
                         {"/b.png", Bytes('b')},
                         {"/c.png", Bytes('c')},
                         {"/d.png", Bytes('d')},
                         {"/short.png", Bytes('s').substr(1)},
                         {"/wrong.png", Bytes('w')}}))
    {}

    std::unique_ptr<PictureCache> Open(std::uint64_t maxBytes = PictureCache::DefaultMaxBytes,
                                       size_t maxFetches = PictureCache::DefaultMaxFetches)
    {
        // The folder is the same at each call, so opening again within one test acts as a restart.
        auto cache = std::make_unique<PictureCache>(data.Path() / "pictures", http, maxBytes, RightAway, maxFetches);
        cache->Arrived.AddListener([this](const std::string& url) { arrived.push_back(url); });
        return cache;
    }

    // What Request gives for the picture of `letter` served at /LETTER.png.
    std::optional<std::filesystem::path> Ask(PictureCache& cache, char letter)
    {
        return cache.Request(Url(letter), Expected(Bytes(letter)));
    }
    std::string Url(char letter) const { return server.Url(std::string("/") + letter + ".png"); }

    // As a headless frame takes in what the client's worker finished.
    void NextFrame(PictureCache& cache)
    {
        http.WaitForIdle();
        cache.Poll();
    }

    // Asks for each picture and lets it arrive, in the order given.
    void Store(PictureCache& cache, const std::string& letters)
    {
        for (char letter : letters) {
            ASSERT_FALSE(Ask(cache, letter));
            NextFrame(cache);
            // This second Ask also counts as a use, so after "abc" the least recently used is a.
            ASSERT_TRUE(Ask(cache, letter)) << letter;
        }
    }

    LocalHttpServer server;
    TempDir data;
    // Results are delivered in WaitForIdle, at a point the test picks; the 1 ms delay keeps a
    // retried fetch from slowing the test.
    platform::HttpClient http{platform::HttpClient::Delivery::AtWaitForIdle,
                              platform::HttpSettings{.firstRetryDelay = std::chrono::milliseconds(1)}};
    std::vector<std::string> arrived;
};

TEST_F(PictureCacheTest, AMissFetchesOnceThenArrivesAndIsServedFromTheFolder)
{
    auto cache = Open();
    EXPECT_FALSE(Ask(*cache, 'a'));
    // The first fetch is still under way, so this second miss joins it and the server sees one
    // request.
    EXPECT_FALSE(Ask(*cache, 'a'));
    EXPECT_TRUE(arrived.empty());

    NextFrame(*cache);
    EXPECT_EQ(arrived, std::vector<std::string>{Url('a')});
    EXPECT_EQ(server.RequestsSeen(), 1);

    auto file = Ask(*cache, 'a');
    ASSERT_TRUE(file);
    // Files are named by the hex digest of their bytes, which other tests use to find or remove
    // them.
    EXPECT_EQ(file->filename(), Expected(Bytes('a')).sha256.Hex());
    EXPECT_EQ(Read(*file), Bytes('a'));
    EXPECT_EQ(cache->StoredBytes(), PictureSize);
    NextFrame(*cache);
    EXPECT_EQ(server.RequestsSeen(), 1);
    EXPECT_EQ(arrived.size(), 1u);
}

TEST_F(PictureCacheTest, OneFetchOverTheBoundCancelsTheOneAskedForLeastRecently)
{
    auto cache = Open(PictureCache::DefaultMaxBytes, 2);
    EXPECT_FALSE(Ask(*cache, 'a'));
    EXPECT_FALSE(Ask(*cache, 'b'));
    // Still on screen: asked for again, so b is the one left behind.
    EXPECT_FALSE(Ask(*cache, 'a'));
    // A third fetch with a bound of two: b was asked for before a's second request, so b is
    // cancelled.
    EXPECT_FALSE(Ask(*cache, 'c'));
    NextFrame(*cache);
    EXPECT_EQ(arrived, (std::vector<std::string>{Url('a'), Url('c')}));
    // Asked for once more, it is fetched again.
    EXPECT_FALSE(Ask(*cache, 'b'));
    NextFrame(*cache);
    EXPECT_TRUE(Ask(*cache, 'b'));
}

TEST_F(PictureCacheTest, APictureThatIsNotTheIndexsIsRefusedLoggedAndNotFetchedAgain)
{
    struct Case {
        const char* name;
        std::string path;
        CatalogueFile expected;
        const char* logged;
        // Requests that reach the server over the three frames; 0 where the size alone rules the
        // picture out before a fetch.
        int requests;
    };
    const std::vector<Case> cases = {
        {"short of its size", "/short.png", Expected(Bytes('s')), "it has 99 bytes, the index says 100", 1},
        {"other bytes of its size", "/wrong.png", Expected(Bytes('x')), "its SHA-256 is", 1},
        {"a larger body than the index says", "/a.png", Expected(Bytes('a').substr(1)), "", 1},
        {"not served", "/gone.png", Expected(Bytes('g')), "404", 1},
        {"larger than the whole cache",
         "/a.png",
         {"", PictureCache::DefaultMaxBytes + 1, *platform::Sha256Digest::FromHex(std::string(64, 'a'))},
         "more than the cache's",
         0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir folder;
        LogCapture log;
        // The cases share the server, so each counts from here.
        int before = server.RequestsSeen();
        PictureCache cache(folder.Path(), http, PictureCache::DefaultMaxBytes, RightAway);
        std::string url = server.Url(test.path);
        // One frame is enough for the refusal; the other two show that asking again neither
        // fetches nor logs again.
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_FALSE(cache.Request(url, test.expected));
            http.WaitForIdle();
            cache.Poll();
        }
        EXPECT_EQ(server.RequestsSeen() - before, test.requests);
        EXPECT_EQ(log.Count(LogLevel::Warning, "The picture " + url + " is not shown: "), 1u);
        EXPECT_EQ(log.Count(LogLevel::Warning, test.logged), 1u);
        EXPECT_EQ(cache.StoredBytes(), 0u);
        // What a refused download leaves in the partial folder goes at the next start.
        for (const auto& item : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_TRUE(item.path().filename() == "partial" || item.path().filename() == "order") << item.path();
    }
    EXPECT_TRUE(arrived.empty());
}

TEST_F(PictureCacheTest, TheLeastRecentlyUsedGoFirstToKeepTheBound)
{
    auto cache = Open(3 * PictureSize);
    Store(*cache, "abc");
    // The order is now b, c, a from least to most recent, so d pushes out b: four pictures would
    // be 400 bytes against a bound of 300.
    ASSERT_TRUE(Ask(*cache, 'a'));

    Store(*cache, "d");
    EXPECT_EQ(cache->StoredBytes(), 3 * PictureSize);
    EXPECT_TRUE(Ask(*cache, 'c'));
    EXPECT_TRUE(Ask(*cache, 'a'));
    EXPECT_TRUE(Ask(*cache, 'd'));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "pictures" / Expected(Bytes('b')).sha256.Hex()));
    // Now c is the least recent: b's return pushes it out.
    EXPECT_FALSE(Ask(*cache, 'b'));
    NextFrame(*cache);
    EXPECT_TRUE(Ask(*cache, 'b'));
    EXPECT_FALSE(Ask(*cache, 'c'));
}

TEST_F(PictureCacheTest, ARestartFindsItsPicturesAndTheirOrder)
{
    {
        auto cache = Open(3 * PictureSize);
        Store(*cache, "abc");
        // This use has to outlive the cache: without it in the stored order, d would push out a
        // instead of b.
        ASSERT_TRUE(Ask(*cache, 'a'));
    }
    int requests = server.RequestsSeen();
    auto cache = Open(3 * PictureSize);
    EXPECT_EQ(cache->StoredBytes(), 3 * PictureSize);
    Store(*cache, "d");
    EXPECT_EQ(server.RequestsSeen(), requests + 1);
    EXPECT_TRUE(Ask(*cache, 'a'));
    EXPECT_TRUE(Ask(*cache, 'c'));
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "pictures" / Expected(Bytes('b')).sha256.Hex()));
}

TEST_F(PictureCacheTest, ADamagedOrderIsRebuiltFromTheFolderInTheOrderThePicturesCame)
{
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& order)> damage;
        const char* logged;
    };
    auto text = [](std::string content) {
        // Captured by value, as the lambda is kept in the case and runs after text has returned.
        return [content](const std::filesystem::path& order) { std::ofstream(order, std::ios::binary) << content; };
    };
    // The length is given because the text starts with a NUL, which would otherwise end it.
    const std::vector<Case> cases = {
        {"not text", text(std::string("\0\xff\x01", 3)), "its first line is not"},
        {"empty", text(""), "its first line is not"},
        {"a line that names no picture", text("modshelf pictures 1\n../../escape\n"), "line 2 is not a picture's name"},
        {"a folder in its place",
         [](const std::filesystem::path& order) {
             // The file has to go first, as a directory cannot be made where a file of that name
             // stands.
             std::filesystem::remove(order);
             std::filesystem::create_directory(order);
         },
         "the picture cache's order"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TempDir folder;
        {
            PictureCache cache(folder.Path(), http, 3 * PictureSize, RightAway);
            for (char letter : std::string("abc")) {
                EXPECT_FALSE(Ask(cache, letter));
                NextFrame(cache);
            }
            // The uses the damage loses: the rebuilt order is the pictures' arrival.
            EXPECT_TRUE(Ask(cache, 'a'));
        }
        // File times tick more coarsely than downloads on loopback arrive.
        auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (char letter : std::string("abc")) {
            // One second apart, so a is the oldest and c the newest, as they arrived.
            written += std::chrono::seconds(1);
            std::filesystem::last_write_time(folder.Path() / Expected(Bytes(letter)).sha256.Hex(), written);
        }
        // Done after the first cache is gone, so that cache cannot write its order over the
        // damage.
        test.damage(folder.Path() / "order");
        {
            LogCapture log;
            PictureCache cache(folder.Path(), http, 3 * PictureSize, RightAway);
            EXPECT_EQ(log.Count(LogLevel::Warning, "is rebuilt from the folder"), 1u);
            EXPECT_EQ(log.Count(LogLevel::Warning, test.logged), 1u);
            EXPECT_EQ(cache.StoredBytes(), 3 * PictureSize);
            EXPECT_FALSE(cache.Request(Url('d'), Expected(Bytes('d'))));
            NextFrame(cache);
            // The rebuilt order is a, b, c, so d pushed out a, although a was the last one used
            // before the damage.
            EXPECT_FALSE(Ask(cache, 'a'));
            EXPECT_TRUE(Ask(cache, 'b'));
            EXPECT_TRUE(Ask(cache, 'c'));
        }
        LogCapture log;
        // The rebuilt order was written back, so opening once more logs no warning and still finds
        // three pictures.
        PictureCache again(folder.Path(), http, 3 * PictureSize, RightAway);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        EXPECT_EQ(again.StoredBytes(), 3 * PictureSize);
    }
}

TEST_F(PictureCacheTest, APictureGoneFromTheFolderIsFetchedAgain)
{
    auto cache = Open();
    Store(*cache, "a");
    std::filesystem::remove(data.Path() / "pictures" / Expected(Bytes('a')).sha256.Hex());
    // The missing file is noticed at the request, which takes its 100 bytes off the total and
    // starts a new fetch.
    EXPECT_FALSE(Ask(*cache, 'a'));
    EXPECT_EQ(cache->StoredBytes(), 0u);
    NextFrame(*cache);
    EXPECT_TRUE(Ask(*cache, 'a'));
}

TEST_F(PictureCacheTest, TheFolderIsReadOnTheWorkerAndWhatWasAskedMeanwhileFollows)
{
    {
        auto cache = Open();
        Store(*cache, "a");
    }
    arrived.clear();
    int requests = server.RequestsSeen();
    HeldWork worker;
    // With std::ref the cache calls this very worker; a copy would queue the work where the test
    // cannot run it.
    PictureCache cache(data.Path() / "pictures", http, PictureCache::DefaultMaxBytes, std::ref(worker));
    cache.Arrived.AddListener([this](const std::string& url) { arrived.push_back(url); });
    EXPECT_EQ(cache.StoredBytes(), 0u);
    EXPECT_FALSE(Ask(cache, 'a'));
    EXPECT_FALSE(Ask(cache, 'b'));
    NextFrame(cache);
    EXPECT_EQ(server.RequestsSeen(), requests) << "fetched before the folder was read";

    ASSERT_EQ(worker.held.size(), 1u);
    // Reading the folder finds a, which is announced without a fetch, and lets the fetch for b
    // start.
    worker.RunAll();
    EXPECT_EQ(cache.StoredBytes(), PictureSize);
    EXPECT_EQ(arrived, std::vector<std::string>{Url('a')});
    EXPECT_TRUE(Ask(cache, 'a'));

    NextFrame(cache);
    // Storing b is disk work too, so it is held until the worker runs again, and only then is b
    // announced.
    worker.RunAll();
    EXPECT_EQ(server.RequestsSeen(), requests + 1);
    EXPECT_EQ(arrived, (std::vector<std::string>{Url('a'), Url('b')}));
    EXPECT_TRUE(Ask(cache, 'b'));
}

} // namespace
