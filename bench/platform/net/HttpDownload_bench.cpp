// What a download costs: a 50 MB add-on fetched from nginx on loopback with HttpClient::Download, as the app will
// fetch one from its catalogue's server, against the `curl` command fetching the same file from the same server in
// the same run. Download flushes the finished file to the disk (it is handed over for a check and a move into
// place), which curl does not: `curl` followed by `sync FILE` is the baseline doing the same work, and `curl` alone
// is measured too, as the floor. Each fetch goes to a file that does not exist yet (the last one is removed
// outside the timing), with nothing dirty left over from the benchmark before.

#include "bench/support/RunProgram.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/net/LocalNginx.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t AddonSize = size_t{50} << 20;

// The served folder with the add-on, nginx serving it and the folder downloads go to, in one temporary directory.
// One per process, made on first use.
class DownloadScene {
public:
    static DownloadScene& Get()
    {
        static DownloadScene scene;
        return scene;
    }
    ~DownloadScene()
    {
        nginx.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    DownloadScene(const DownloadScene&) = delete;
    DownloadScene& operator=(const DownloadScene&) = delete;

    const std::string& Error() const { return error; }
    std::string Url() const { return nginx->Url("/big.mcaddon"); }
    fs::path Folder() const { return root / "data"; }
    fs::path CurlTarget() const { return Folder() / "curl.mcaddon"; }

    void Clear() const
    {
        std::error_code ignored;
        for (auto& entry : fs::directory_iterator(Folder(), ignored))
            fs::remove(entry.path(), ignored);
        ::sync();
    }
    static bool IsWhole(const fs::path& file)
    {
        std::error_code failed;
        return fs::file_size(file, failed) == AddonSize && !failed;
    }

private:
    DownloadScene() : root(fs::temp_directory_path() / ("modshelf-bench-download-" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "served");
        fs::create_directories(Folder());
        // Bytes that no layer below could shrink or share.
        std::vector<char> bytes(AddonSize);
        std::mt19937_64 random(42);
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word = random();
            for (int b = 0; b < 8; ++b)
                bytes[i + b] = static_cast<char>(word >> (8 * b));
        }
        std::ofstream(root / "served/big.mcaddon", std::ios::binary).write(bytes.data(), bytes.size());
        nginx = std::make_unique<LocalNginx>(root / "served");
        if (!nginx->Running())
            error = nginx->Error();
    }

    fs::path root;
    std::unique_ptr<LocalNginx> nginx;
    std::string error;
};

// Times `fetch` once per iteration, each time into a folder with nothing from the fetch before.
template <class Fetch>
void MeasureFetches(benchmark::State& state, Fetch fetch)
{
    const DownloadScene& scene = DownloadScene::Get();
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    scene.Clear();
    // Once outside the timing: libcurl is opened at the first request, and nginx reads the file into the page cache.
    if (!DownloadScene::IsWhole(fetch(scene))) {
        state.SkipWithError("the fetch did not give the whole file");
        return;
    }
    scene.Clear();
    for (auto _ : state) {
        fs::path fetched = fetch(scene);
        state.PauseTiming();
        bool whole = DownloadScene::IsWhole(fetched);
        scene.Clear();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the fetch did not give the whole file");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(AddonSize));
}

void BM_HttpDownload(benchmark::State& state)
{
    platform::HttpClient client;
    MeasureFetches(state, [&](const DownloadScene& scene) {
        auto request = client.Download(scene.Url(), scene.Folder());
        client.WaitForIdle();
        return request->Result() == platform::HttpResult::Success ? request->File() : fs::path();
    });
}
BENCHMARK(BM_HttpDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlThenSync(benchmark::State& state)
{
    MeasureFetches(state, [](const DownloadScene& scene) {
        fs::path target = scene.CurlTarget();
        bool fetched = bench::RunProgram({"curl", "-sSf", "-o", target.string(), scene.Url()}) &&
                       bench::RunProgram({"sync", target.string()});
        return fetched ? target : fs::path();
    });
}
BENCHMARK(BM_CurlThenSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlAlone(benchmark::State& state)
{
    MeasureFetches(state, [](const DownloadScene& scene) {
        fs::path target = scene.CurlTarget();
        return bench::RunProgram({"curl", "-sSf", "-o", target.string(), scene.Url()}) ? target : fs::path();
    });
}
BENCHMARK(BM_CurlAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
