// The app started on a data folder that already holds an accepted online catalogue (bench::SignedCatalogue, stored
// with CatalogueStore::Accept under a key made for the run), with a device profile that names that key and an
// address that refuses connections, so no network is involved: the start loads the stored pair on the worker and
// the request that follows ends offline. Against the start with the built-in catalogue alone (no stored pair, no
// catalogue named), as the app starts today.
// BM_StartFirstFrame times a launch to its first drawn frame with the workers running at once, as in a window (the
// load does not hold the frame back): the binary started in a process of its own, as a user starts it, from exec to
// the line it prints once that frame is drawn. Beside it, in this process, the same launch to its first frame (which
// the launches before it, each of which loaded 10 000 entries and let them go, leave slower: about 2x on every part
// of the start, the scene's reading as much as the frame) and the whole headless run, whose first frame waits for
// the workers. BM_ModsPageOpen times the tap on "Mods" to the page drawn, with the built-in entries alone (eight) or 10 000 stored ones beside them.
// BM_ModsSearchKeystroke times a keystroke in the mods page's search field to the new result list laid out (one app
// frame: the field's change, the search, the list rebound and the layout), over the same 10 000 stored entries:
// typing "num" and deleting it again, six keystrokes each of which every generated entry matches ("number", "new"),
// the largest results to sort and show; BM_ModsIdleFrame is the frame
// of the same page without one, measured beside it.
// BM_PeakMemoryModsList is the peak resident memory of the app in a process of its own with the mods list open, and
// with the list then scrolled from its first entry to its last. The picture cache holds the thumbnails of every
// eighth online entry, as a run that had fetched them left it (50 MB, under the cache's bound): scrolling draws
// those and asks for the others.

#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/LiveCatalogue.h"
#include "app/ui/items/ModList.h"
#include "bench/app/ShippedApp.h"
#include "bench/app/catalogue/SignedCatalogue.h"
#include "bench/app/ui/ModsListDrag.h"
#include "platform/automation/ScriptCommand.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/files/WholeFile.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "tools/publish/Thumbnail.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A data folder and a device profile; with a stored catalogue of `entries` when there are any, else as a first
// start with the built-in catalogue alone. One per entry count and process, made on first use.
class CachedStart {
public:
    static CachedStart& For(int entries)
    {
        static std::map<int, std::unique_ptr<CachedStart>> made;
        auto& start = made[entries];
        if (!start)
            start.reset(new CachedStart(entries));
        return *start;
    }
    ~CachedStart()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    CachedStart(const CachedStart&) = delete;
    CachedStart& operator=(const CachedStart&) = delete;

    const std::string& Error() const { return error; }
    // Each run starts as the first launch on this catalogue: what an earlier run stored beside it (the consent
    // choice among it, which would skip the consent page) is removed first.
    bench::AppOptions Options(bool liveWorkers) const
    {
        ForgetEarlierRuns();
        return {.liveWorkers = liveWorkers, .dataDir = root / "data", .device = root / "device.json"};
    }
    std::vector<std::string> Arguments() const
    {
        ForgetEarlierRuns();
        return {"--data-dir", (root / "data").string(), "--device", (root / "device.json").string()};
    }

private:
    void ForgetEarlierRuns() const
    {
        for (const auto& item : fs::directory_iterator(root / "data")) {
            if (item.path().filename() != LiveCatalogue::Folder &&
                item.path().filename() != LiveCatalogue::PicturesFolder)
                fs::remove_all(item.path());
        }
    }

    // A stored picture is taken by its name and size (its hash was checked when it arrived), so one thumbnail,
    // made from a built-in screenshot as the publisher makes them and padded to each entry's size, stands in for all.
    void StoreThumbnails(const CatalogueIndex& index)
    {
        auto screenshot = platform::ReadWholeFile(fs::path(MODSHELF_ASSETS_DIR) / "images/mods/01_Dragons_1.png",
                                                  "the screenshot", size_t{1} << 22);
        auto thumbnail = screenshot ? MakeThumbnail(screenshot.Value())
                                    : platform::Result<std::vector<unsigned char>>(screenshot.GetError());
        if (!thumbnail) {
            error = "no thumbnail: " + thumbnail.GetError().Message();
            return;
        }
        fs::create_directories(root / "data" / LiveCatalogue::PicturesFolder);
        for (size_t i = 0; i < index.addons.size(); i += 8) {
            const CatalogueFile file = index.addons[i].Thumbnail();
            if (file.size < thumbnail->size()) {
                error =
                    "the made thumbnail has " + std::to_string(thumbnail->size()) + " bytes, more than the index gives";
                return;
            }
            std::string bytes(thumbnail->begin(), thumbnail->end());
            bytes.resize(file.size, '\0');
            std::ofstream(root / "data" / LiveCatalogue::PicturesFolder / file.sha256.Hex(), std::ios::binary) << bytes;
        }
    }

    explicit CachedStart(int entries)
        : root(fs::temp_directory_path() /
               ("modshelf-bench-cached-" + std::to_string(::getpid()) + "-" + std::to_string(entries)))
    {
        fs::create_directories(root / "data");
        std::string catalogue;
        if (entries > 0) {
            bench::SignedCatalogue signedIndex(entries);
            error = signedIndex.Error();
            if (!error.empty())
                return;
            CatalogueStore store(root / "data" / LiveCatalogue::Folder, signedIndex.Key());
            if (auto accepted = store.Accept(signedIndex.IndexText(), signedIndex.SignatureText()); !accepted) {
                error = "the made index was refused: " + accepted.GetError().Message();
                return;
            }
            StoreThumbnails(bench::MadeCatalogueIndex(entries));
            if (!error.empty())
                return;
            catalogue = R"(, "catalogue": { "url": "http://127.0.0.1:1/index.json", "publicKey": ")" +
                        signedIndex.PublicKeyLine() + "\" }";
        }
        std::ofstream(root / "device.json")
            << R"({ "screen": { "width": 540, "height": 960, "safeArea": [0, 0, 540, 960] })" << catalogue << "}\n";
    }

    fs::path root;
    std::string error;
};

// The shipped scene's built-in entries, which come before the stored ones.
constexpr int BuiltInEntries = 8;

double Ms(Clock::duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

void BM_StartFirstFrame(benchmark::State& state)
{
    const CachedStart& start = CachedStart::For(static_cast<int>(state.range(0)));
    if (!start.Error().empty()) {
        state.SkipWithError(start.Error().c_str());
        return;
    }
    bench::ScriptFile script("frames 1\ndraw\nbench mark\n");
    bench::ScriptFile launched("frames 1\ndraw\nprint active\n");
    Clock::time_point drawn;
    auto mark = [&drawn](platform::ScriptRunner& runner, platform::Engine&) {
        runner.AddCommand("bench mark", [&drawn](const platform::ScriptCommand&) { drawn = Clock::now(); });
    };
    std::vector<std::string> live = start.Arguments();
    live.push_back("--live-workers");
    double inProcess = 0, wholeLive = 0, wholeWaited = 0;
    for (auto _ : state) {
        // A launch as a user's: a process of its own, from exec to the first frame drawn.
        double launch = bench::MsToLineOfApp(launched, "active:", live);
        if (launch < 0) {
            state.SkipWithError("a launch of " MODSHELF_BENCH_APP " did not draw its first frame");
            return;
        }
        state.SetIterationTime(launch / 1000);
        auto begin = Clock::now();
        drawn = {};
        int status = bench::RunShippedApp(script, mark, start.Options(true));
        wholeLive += Ms(Clock::now() - begin);
        if (status != 0 || drawn == Clock::time_point{}) {
            state.SkipWithError("the launch did not draw its first frame");
            return;
        }
        inProcess += Ms(drawn - begin);
        begin = Clock::now();
        if (bench::RunShippedApp(script, mark, start.Options(false)) != 0) {
            state.SkipWithError("the headless launch did not draw its first frame");
            return;
        }
        wholeWaited += Ms(Clock::now() - begin);
    }
    state.counters["in_process_ms"] = benchmark::Counter(inProcess, benchmark::Counter::kAvgIterations);
    state.counters["whole_run_ms"] = benchmark::Counter(wholeLive, benchmark::Counter::kAvgIterations);
    state.counters["headless_run_ms"] = benchmark::Counter(wholeWaited, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StartFirstFrame)->ArgName("cached")->Arg(0)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ModsPageOpen(benchmark::State& state)
{
    const CachedStart& start = CachedStart::For(static_cast<int>(state.range(0)));
    if (!start.Error().empty()) {
        state.SkipWithError(start.Error().c_str());
        return;
    }
    const std::string launch = std::string(bench::NoInterstitials) + bench::LaunchToMainMenu + "draw\n";
    bench::MeasureInShippedApp(
        state, launch,
        [](benchmark::State& s, platform::ScriptRunner& runner, platform::Engine&) {
            for (auto _ : s) {
                if (runner.RunText("tap MainMenu/ModsButton\ndraw\n", "open") != 0)
                    throw platform::ScriptFailure("the mods page did not open");
                s.PauseTiming();
                if (runner.RunText("tap Mods/CloseButton\nwait 1\nexpect active MainMenu\n", "close") != 0)
                    throw platform::ScriptFailure("the mods page did not close");
                s.ResumeTiming();
            }
            s.SetItemsProcessed(s.iterations());
        },
        {}, start.Options(false));
}
BENCHMARK(BM_ModsPageOpen)->ArgName("cached")->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Up to the mods page, its search over every entry built on the worker, and the field focused.
std::string ToFocusedSearch()
{
    return std::string(bench::NoInterstitials) + bench::LaunchToMainMenu +
           "tap MainMenu/ModsButton\nbench await-search\ntap Mods/SearchField\nframes 1\n";
}

// Runs frames until the mods list's search holds the whole catalogue, as long as a worker's build takes.
void AwaitSearch(platform::ScriptRunner& runner, platform::Engine& engine)
{
    runner.AddCommand("bench await-search", [&runner, &engine](const platform::ScriptCommand&) {
        auto* mods = bench::FindActive(engine, "Mods");
        auto* list = mods ? mods->GetComponent<CoreV2::UI::Items::ModList>() : nullptr;
        auto* catalogue = engine.Container().Resolve<Catalogue>();
        if (!list || !catalogue)
            throw platform::ScriptFailure("no mods list or catalogue");
        for (auto begin = Clock::now();
             !list->Search() || list->Search()->Size() != static_cast<size_t>(catalogue->Count());) {
            if (Clock::now() - begin > std::chrono::seconds(30))
                throw platform::ScriptFailure("the mods list's search was not built within 30 s");
            runner.RunFrames(1);
        }
    });
}

void RunKeystrokes(benchmark::State& state, const std::string& text, int perIteration)
{
    const CachedStart& start = CachedStart::For(static_cast<int>(state.range(0)));
    if (!start.Error().empty()) {
        state.SkipWithError(start.Error().c_str());
        return;
    }
    bench::MeasureInShippedApp(
        state, ToFocusedSearch(),
        [&text, perIteration](benchmark::State& s, platform::ScriptRunner& runner, platform::Engine&) {
            for (auto _ : s) {
                if (runner.RunText(text, "keystrokes") != 0)
                    throw platform::ScriptFailure("the search field took no keystroke");
            }
            s.SetItemsProcessed(s.iterations() * perIteration);
        },
        // Workers as in a window: the thumbnails the new entries ask for (from an address that refuses) are fetched
        // beside the frames, which a headless run would otherwise wait for.
        AwaitSearch, start.Options(true));
}

void BM_ModsSearchKeystroke(benchmark::State& state)
{
    RunKeystrokes(state, "type n\ntype u\ntype m\nkey backspace\nkey backspace\nkey backspace\n", 6);
}
BENCHMARK(BM_ModsSearchKeystroke)->ArgName("cached")->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_ModsIdleFrame(benchmark::State& state) { RunKeystrokes(state, "frames 6\n", 6); }
BENCHMARK(BM_ModsIdleFrame)->ArgName("cached")->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The mods list dragged by a finger with 10 000 stored entries beside the built-in ones, against BM_ModsListDragFrame
// with the built-in ones alone and BM_UiClearOnly.
void BM_CachedModsListDragFrame(benchmark::State& state)
{
    const CachedStart& start = CachedStart::For(static_cast<int>(state.range(0)));
    if (!start.Error().empty()) {
        state.SkipWithError(start.Error().c_str());
        return;
    }
    bench::MeasureInShippedApp(
        state, std::string(bench::LaunchToMainMenu) + "tap MainMenu/ModsButton\nframes 2\ndraw\n",
        [](benchmark::State& s, platform::ScriptRunner&, platform::Engine& engine) {
            bench::DragModsListFrames(s, engine);
        },
        // Workers as in a window: the thumbnails asked for (from an address that refuses) are fetched beside the
        // frames, which a headless run would otherwise wait for.
        {}, start.Options(true));
}
BENCHMARK(BM_CachedModsListDragFrame)->ArgName("cached")->Arg(10'000);

void BM_PeakMemoryModsList(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const CachedStart& start = CachedStart::For(entries);
    if (!start.Error().empty()) {
        state.SkipWithError(start.Error().c_str());
        return;
    }
    const std::string open = std::string(bench::NoInterstitials) + bench::LaunchToMainMenu +
                             "draw\ntap MainMenu/ModsButton\nframes 2\ndraw\n";
    // Every entry comes on screen once, a few at a time as a finger would bring them, each step drawn: every
    // thumbnail is asked for, and every title laid out.
    std::string scrolled = open;
    const int last = BuiltInEntries + entries - 1;
    for (int shown = 0; shown < last; shown += 4)
        scrolled += "scroll-to Mods/List " + std::to_string(shown) + "\nframes 1\ndraw\n";
    scrolled += "scroll-to Mods/List " + std::to_string(last) + "\nframes 2\ndraw\n";
    bench::ScriptFile opened(open), scrolledThrough(scrolled);
    double openPeak = 0, scrolledPeak = 0;
    for (auto _ : state) {
        openPeak = bench::PeakMiBOfApp(opened, start.Arguments());
        // Workers running at once, as in a window: a frame need not wait for the thumbnails the refused address
        // never sends.
        std::vector<std::string> live = start.Arguments();
        live.push_back("--live-workers");
        scrolledPeak = bench::PeakMiBOfApp(scrolledThrough, live);
        if (openPeak < 0 || scrolledPeak < 0) {
            state.SkipWithError("a run of " MODSHELF_BENCH_APP " failed");
            return;
        }
    }
    state.counters["mods_list_mib"] = openPeak;
    state.counters["scrolled_mib"] = scrolledPeak;
}
BENCHMARK(BM_PeakMemoryModsList)->ArgName("cached")->Arg(0)->Arg(10'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
