// What an update of a large online catalogue costs: an index of 10 000 add-ons (bench::SignedCatalogue, the same on
// every run, signed with a key minisign makes for the run), served by nginx on loopback with its gzip copy beside it,
// as a publisher deploys it. BM_CatalogueFetch times the whole update as the app's worker runs it: the index
// (gzipped) and its signature fetched with HttpClient, then CatalogueStore::Accept verifying, parsing and storing
// it into a store folder of its own; the same client then asks again with the validators it got, which must come
// back as a 304. BM_CatalogueUpdateWhileFramesRun takes the same road in the shipped app, its workers running at
// once as in a window, with the mods list open: from the request (as opening the list makes it) to the 10 000
// entries held by the list's model, each frame timed as it is laid out and drawn, paced to 60 Hz; then the request
// again, which must end as a 304; then the next index (the same entries under the next sequence), which replaces
// the held one, to the list's model holding it, frames timed the same way. BM_CatalogueHeld measures the heap that
// the 10 000 parsed entries take while they are held (mallinfo2 before and after), as the list holds them.

#include "app/catalogue/CatalogueIndex.h"
#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/LiveCatalogue.h"
#include "bench/app/ShippedApp.h"
#include "bench/app/catalogue/SignedCatalogue.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/crypto/MinisignPublicKey.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Engine.h"
#include "tests/platform/net/LocalNginx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int Entries = 10'000;

std::string_view Text(const platform::HttpRequest& request)
{
    auto bytes = request.Bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The signed index and nginx serving it; one per process, made on first use.
class CatalogueScene {
public:
    static CatalogueScene& Get()
    {
        static CatalogueScene scene;
        return scene;
    }
    ~CatalogueScene() { nginx.reset(); }
    CatalogueScene(const CatalogueScene&) = delete;
    CatalogueScene& operator=(const CatalogueScene&) = delete;

    const std::string& Error() const { return error; }
    std::string Url(const std::string& path) const { return nginx->Url(path); }
    const platform::MinisignPublicKey& Key() const { return made.Key(); }
    const std::string& IndexText() const { return made.IndexText(); }
    const std::string& KeyLine() const { return made.PublicKeyLine(); }
    fs::path Served() const { return made.Served(); }
    fs::path NextServed() { return made.NextServed(); }
    fs::path StoreFolder() const { return made.Served().parent_path() / "store"; }

private:
    CatalogueScene() : made(Entries)
    {
        error = made.Error();
        if (!error.empty())
            return;
        nginx = std::make_unique<LocalNginx>(made.Served());
        if (!nginx->Running())
            error = nginx->Error();
    }

    bench::SignedCatalogue made;
    std::unique_ptr<LocalNginx> nginx;
    std::string error;
};

// The shipped app pointed at a folder of its own that nginx serves: empty while the app starts (its first requests
// end with a 404), then given the signed index by Publish. The assets are the shipped ones with a catalogue.json
// naming that server and the run's key, and no interval between updates, so a request is made whenever one is asked
// for. One per process, made on first use.
class UpdateScene {
public:
    static UpdateScene& Get()
    {
        static UpdateScene scene;
        return scene;
    }
    ~UpdateScene()
    {
        nginx.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    UpdateScene(const UpdateScene&) = delete;
    UpdateScene& operator=(const UpdateScene&) = delete;

    const std::string& Error() const { return error; }
    bench::AppOptions Options() const { return {.assets = root / "assets", .liveWorkers = true, .dataDir = Data()}; }
    // Links the index, its gzip copy and its signature in `from` into the served folder, in place of what it
    // served, as an upload puts them there.
    bool Publish(const fs::path& from) const
    {
        bool linked = !from.empty();
        for (const char* name : {"index.json.gz", "index.json", "index.json.minisig"}) {
            std::error_code failed;
            fs::remove(Served() / name, failed);
            fs::create_hard_link(from / name, Served() / name, failed);
            linked = linked && !failed;
        }
        return linked;
    }
    // Back to the first start: nothing served, nothing stored.
    void Reset() const
    {
        std::error_code ignored;
        for (const char* name : {"index.json.gz", "index.json", "index.json.minisig"})
            fs::remove(Served() / name, ignored);
        fs::remove_all(Data(), ignored);
    }
    // The status of the last request nginx answered.
    std::string LastStatus() const
    {
        std::vector<std::string> log = nginx->AccessLog();
        if (log.empty())
            return {};
        std::string line = log.back();
        size_t path = line.find(' '), status = line.find(' ', path + 1);
        return line.substr(status + 1, 3);
    }

private:
    UpdateScene() : root(fs::temp_directory_path() / ("modshelf-bench-update-" + std::to_string(::getpid())))
    {
        const CatalogueScene& made = CatalogueScene::Get();
        error = made.Error();
        if (!error.empty())
            return;
        std::error_code failed;
        fs::create_directories(Served(), failed);
        fs::copy(MODSHELF_ASSETS_DIR, root / "assets", fs::copy_options::recursive, failed);
        if (failed) {
            error = "the assets could not be copied: " + failed.message();
            return;
        }
        nginx = std::make_unique<LocalNginx>(Served());
        if (!nginx->Running()) {
            error = nginx->Error();
            return;
        }
        fs::remove(root / "assets" / "catalogue.json", failed);
        std::ofstream(root / "assets" / "catalogue.json")
            << R"({ "url": ")" << nginx->Url("/index.json") << R"(", "publicKey": ")" << made.KeyLine()
            << R"(", "updateIntervalMinutes": 0, "thumbnailCacheMegabytes": 64 })"
            << "\n";
    }

    fs::path Served() const { return root / "served"; }
    fs::path Data() const { return root / "data"; }

    fs::path root;
    std::unique_ptr<LocalNginx> nginx;
    std::string error;
};

void BM_CatalogueFetch(benchmark::State& state)
{
    const CatalogueScene& scene = CatalogueScene::Get();
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    platform::HttpClient client;
    const platform::HttpGetOptions options{.maxBytes = CatalogueLimits{}.maxBytes, .compressed = true};
    platform::HttpValidators validators;
    bool notModified = false;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ignored;
        fs::remove_all(scene.StoreFolder(), ignored);
        CatalogueStore store(scene.StoreFolder(), scene.Key());
        state.ResumeTiming();

        auto index = client.Get(scene.Url("/index.json"), options);
        auto signature = client.Get(scene.Url("/index.json.minisig"), {.maxBytes = 4096});
        client.WaitForIdle();
        if (index->Result() != platform::HttpResult::Success || signature->Result() != platform::HttpResult::Success) {
            state.SkipWithError("the index or its signature did not arrive");
            return;
        }
        auto accepted = store.Accept(Text(*index), Text(*signature));
        if (!accepted || !store.Held() || store.Held()->addons.size() != Entries) {
            state.SkipWithError("the index was not accepted");
            return;
        }
        validators = index->Validators();
    }
    platform::HttpGetOptions again = options;
    again.held = validators;
    auto second = client.Get(scene.Url("/index.json"), again);
    client.WaitForIdle();
    notModified = second->Result() == platform::HttpResult::NotModified;
    state.SetItemsProcessed(state.iterations());
    state.counters["index_mb"] = static_cast<double>(scene.IndexText().size()) / 1e6;
    state.counters["second_fetch_304"] = notModified ? 1 : 0;
}
BENCHMARK(BM_CatalogueFetch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames as the window loop runs them, each laid out and drawn and paced to 60 Hz, until `done` or 60 s; the
// longest one's seconds.
template <typename Done>
double FramesUntil(platform::Engine& engine, Done done)
{
    using Clock = std::chrono::steady_clock;
    constexpr std::chrono::duration<double> Frame(1.0 / 60);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(60);
    double longest = 0;
    while (!done() && Clock::now() < giveUp) {
        Clock::time_point begin = Clock::now();
        bench::DrawnFrame(engine);
        std::chrono::duration<double> took = Clock::now() - begin;
        longest = std::max(longest, took.count());
        if (took < Frame)
            std::this_thread::sleep_for(Frame - took);
    }
    return longest;
}

void BM_CatalogueUpdateWhileFramesRun(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const UpdateScene& scene = UpdateScene::Get();
    // Made before the runs, so no run waits for it.
    if (CatalogueScene::Get().NextServed().empty()) {
        state.SkipWithError("the next index could not be made");
        return;
    }
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    bench::ScriptFile script(std::string(bench::NoInterstitials) + bench::LaunchToMainMenu +
                             "tap MainMenu/ModsButton\nframes 2\nbench update\n");
    double longestSum = 0, notModifiedSum = 0, replaceSum = 0, replaceLongestSum = 0;
    int notModified = 0;
    std::string failure;
    auto commands = [&](platform::ScriptRunner& runner, platform::Engine& engine) {
        runner.AddCommand("bench update", [&](const platform::ScriptCommand&) {
            LiveCatalogue* live = engine.FindComponent<LiveCatalogue>();
            CatalogueUpdater* updater = live ? live->Updater() : nullptr;
            if (!updater) {
                failure = "the app has no catalogue updater";
                return;
            }
            // The requests of the start and of the list's opening have ended before the index is there to fetch.
            FramesUntil(engine, [&] { return !updater->IsBusy(); });
            if (!scene.Publish(CatalogueScene::Get().Served())) {
                failure = "the index could not be put in the served folder";
                return;
            }
            Clock::time_point begin = Clock::now();
            updater->RequestUpdate();
            double longest = FramesUntil(engine, [&] { return live->Model().OnlineCount() == Entries; });
            Clock::time_point held = Clock::now();
            if (live->Model().OnlineCount() != Entries) {
                failure = "the 10 000 entries did not arrive";
                return;
            }
            state.SetIterationTime(std::chrono::duration<double>(held - begin).count());
            longestSum += longest;
            updater->RequestUpdate();
            FramesUntil(engine, [&] { return !updater->IsBusy(); });
            notModifiedSum += std::chrono::duration<double>(Clock::now() - held).count();
            notModified += scene.LastStatus() == "304" ? 1 : 0;

            // The next index replaces the held one, whose 10 000 entries the list's model lets go.
            const Catalogue& model = live->Model();
            const CatalogueEntry* before = model.Online(model.BuiltInCount());
            if (!scene.Publish(CatalogueScene::Get().NextServed())) {
                failure = "the next index could not be put in the served folder";
                return;
            }
            begin = Clock::now();
            updater->RequestUpdate();
            double replacing = FramesUntil(engine, [&] { return model.Online(model.BuiltInCount()) != before; });
            replaceSum += std::chrono::duration<double>(Clock::now() - begin).count();
            replaceLongestSum += replacing;
        });
    };
    for (auto _ : state) {
        scene.Reset();
        int status = bench::RunShippedApp(script, commands, scene.Options());
        if (status != 0 || !failure.empty()) {
            state.SkipWithError(failure.empty() ? "the app's script failed" : failure.c_str());
            break;
        }
    }
    scene.Reset();
    state.counters["longest_frame_ms"] = benchmark::Counter(longestSum * 1000, benchmark::Counter::kAvgIterations);
    state.counters["again_ms"] = benchmark::Counter(notModifiedSum * 1000, benchmark::Counter::kAvgIterations);
    state.counters["again_304"] = benchmark::Counter(notModified, benchmark::Counter::kAvgIterations);
    state.counters["replace_ms"] = benchmark::Counter(replaceSum * 1000, benchmark::Counter::kAvgIterations);
    state.counters["replace_longest_frame_ms"] =
        benchmark::Counter(replaceLongestSum * 1000, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueUpdateWhileFramesRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_CatalogueHeld(benchmark::State& state)
{
    const std::string text = bench::MadeCatalogueIndex(Entries).ToJson();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);
        size_t before = mallinfo2().uordblks;
        state.ResumeTiming();
        auto index = CatalogueIndex::Parse(text);
        state.PauseTiming();
        size_t after = mallinfo2().uordblks;
        state.ResumeTiming();
        if (!index || index->addons.size() != Entries) {
            state.SkipWithError("the index did not parse");
            return;
        }
        held = static_cast<double>(after - before);
        benchmark::DoNotOptimize(index);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["held_mb"] = held / 1e6;
    state.counters["per_entry_bytes"] = held / Entries;
    state.counters["index_mb"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_CatalogueHeld)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
