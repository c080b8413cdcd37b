// What an update of a large online catalogue costs: an index of 10 000 add-ons (bench::SignedCatalogue, the same on
// every run, signed with a key minisign makes for the run), served by nginx on loopback. BM_CatalogueFetch times the whole
// update as the app's worker runs it: the index (gzipped) and its signature fetched with HttpClient, then
// CatalogueStore::Accept verifying, parsing and storing it into a store folder of its own; the same client then
// asks again with the validators it got, which must come back as a 304. BM_CatalogueHeld measures the heap that
// the 10 000 parsed entries take while they are held (mallinfo2 before and after), as the list holds them.

#include "app/catalogue/CatalogueIndex.h"
#include "app/catalogue/CatalogueStore.h"
#include "bench/app/catalogue/SignedCatalogue.h"
#include "platform/crypto/MinisignPublicKey.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalNginx.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>
#include <string>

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
