// What an update of a large online catalogue costs: an index of 10 000 add-ons, made here the same on every run and
// signed with a key minisign makes for the run, served by nginx on loopback. BM_CatalogueFetch times the whole
// update as the app's worker runs it: the index (gzipped) and its signature fetched with HttpClient, then
// CatalogueStore::Accept verifying, parsing and storing it into a store folder of its own; the same client then
// asks again with the validators it got, which must come back as a 304. BM_CatalogueHeld measures the heap that
// the 10 000 parsed entries take while they are held (mallinfo2 before and after), as the list holds them.

#include "app/catalogue/CatalogueIndex.h"
#include "app/catalogue/CatalogueStore.h"
#include "app/catalogue/CatalogueTime.h"
#include "bench/support/RunProgram.h"
#include "platform/crypto/MinisignPublicKey.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalNginx.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <malloc.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Entries = 10'000;

std::string Hex64(std::uint64_t seed)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex(64, '0');
    for (char& digit : hex) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        digit = digits[(seed >> 60) & 15];
    }
    return hex;
}

CatalogueFile File(const std::string& url, std::uint64_t size, std::uint64_t seed)
{
    return CatalogueFile{url, size, Hex64(seed)};
}

// Entries shaped as publishers write them: an English and a German text, a description of a few sentences, three
// screenshots, two tags and two game versions.
CatalogueIndex MadeIndex()
{
    CatalogueIndex index;
    index.sequence = 1;
    index.generated = *ParseCatalogueTime("2024-05-02T08:30:00Z");
    for (int i = 0; i < Entries; ++i) {
        CatalogueEntry entry;
        std::string n = std::to_string(i);
        entry.id = "addon-" + n;
        std::string description = "Add-on number " + n + " brings new blocks, creatures and tools to your worlds. " +
                                  "Each comes with its own recipes, sounds and textures, and works in survival and " +
                                  "creative alike. Made for the newest game versions.";
        entry.texts["en"] = CatalogueTexts{"Add-on " + n, description, i % 4 == 0 ? "Fixes and new textures." : ""};
        entry.texts["de"] =
            CatalogueTexts{"Erweiterung " + n, "Neue Blöcke, Kreaturen und Werkzeuge für deine Welten.", ""};
        entry.gameVersions = {"1.20.0", "1.21.0"};
        entry.tags = {"creatures", i % 2 ? "building" : "fantasy"};
        entry.author = "Studio " + std::to_string(i % 97);
        entry.version = "1." + std::to_string(i % 10) + ".0";
        entry.updated = index.generated;
        entry.downloads = static_cast<std::uint64_t>(i) * 37;
        std::uint64_t seed = static_cast<std::uint64_t>(i) * 8;
        entry.file = File("addons/" + entry.id + "-" + Hex64(seed).substr(0, 12) + ".mcaddon", 1'048'576 + i, seed);
        entry.thumbnail =
            File("images/" + entry.id + "-thumb-" + Hex64(seed + 1).substr(0, 12) + ".png", 24'000, seed + 1);
        for (std::uint64_t s = 2; s < 5; ++s)
            entry.screenshots.push_back(
                File("images/" + entry.id + "-" + Hex64(seed + s).substr(0, 12) + ".png", 180'000, seed + s));
        index.addons.push_back(std::move(entry));
    }
    return index;
}

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string_view Text(const platform::HttpRequest& request)
{
    auto bytes = request.Bytes();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The served folder, its key and nginx, in one temporary directory; one per process, made on first use.
class CatalogueScene {
public:
    static CatalogueScene& Get()
    {
        static CatalogueScene scene;
        return scene;
    }
    ~CatalogueScene()
    {
        nginx.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    CatalogueScene(const CatalogueScene&) = delete;
    CatalogueScene& operator=(const CatalogueScene&) = delete;

    const std::string& Error() const { return error; }
    std::string Url(const std::string& path) const { return nginx->Url(path); }
    const platform::MinisignPublicKey& Key() const { return *key; }
    const std::string& IndexText() const { return indexText; }
    fs::path StoreFolder() const { return root / "store"; }

private:
    CatalogueScene() : root(fs::temp_directory_path() / ("modshelf-bench-catalogue-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "served");
        indexText = MadeIndex().ToJson();
        std::ofstream(root / "served/index.json", std::ios::binary) << indexText;
        fs::path pub = root / "catalogue.pub", secret = root / "catalogue.key";
        if (!bench::RunProgram({"minisign", "-G", "-W", "-p", pub.string(), "-s", secret.string()}, root / "out") ||
            !bench::RunProgram({"minisign", "-S", "-s", secret.string(), "-m", (root / "served/index.json").string()},
                               root / "out")) {
            error = "minisign is not installed or failed (Debian: minisign)";
            return;
        }
        auto parsed = platform::MinisignPublicKey::Parse(Read(pub));
        if (!parsed) {
            error = parsed.GetError().Message();
            return;
        }
        key = parsed.Value();
        nginx = std::make_unique<LocalNginx>(root / "served");
        if (!nginx->Running())
            error = nginx->Error();
    }

    fs::path root;
    std::string indexText;
    std::optional<platform::MinisignPublicKey> key;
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

void BM_CatalogueHeld(benchmark::State& state)
{
    const std::string text = MadeIndex().ToJson();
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
