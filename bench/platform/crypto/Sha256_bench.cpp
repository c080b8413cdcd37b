// What the hash of an add-on costs: SHA-256 of a 150 MB file with platform::Sha256HexOfFile, as an install checks
// a file, against coreutils' `sha256sum` of the same file in the same run. Before each benchmark the file is read
// through once, so that both hash it from the page cache and neither waits on the disk. sha256sum's figure includes
// starting its process, about a millisecond, small beside hashing 150 MB; its output goes to a file, and both
// benchmarks check that their digest is the other's.

#include "bench/support/RunProgram.h"
#include "platform/crypto/Sha256.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t FileSize = size_t{150} << 20;

// The file to hash, its digest as sha256sum gives it and the file that sha256sum writes to, in one temporary
// directory. One per process, made on first use, so that the file is written once for every repetition.
class HashScene {
public:
    static HashScene& Get()
    {
        static HashScene scene;
        return scene;
    }
    ~HashScene()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    HashScene(const HashScene&) = delete;
    HashScene& operator=(const HashScene&) = delete;

    std::string File() const { return (root / "big.mcaddon").string(); }
    fs::path Output() const { return root / "sha256sum.out"; }
    const std::string& Digest() const { return digest; }
    const std::string& Error() const { return error; }

    // What the last sha256sum printed: its digest, before the file name.
    std::string PrintedDigest() const
    {
        std::ifstream in(Output());
        std::string printed;
        in >> printed;
        return printed;
    }
    // Reads the file through, so that it is in the page cache when the timing starts.
    void Warm() const
    {
        std::ifstream in(File(), std::ios::binary);
        std::vector<char> buffer(size_t{1} << 20);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            benchmark::DoNotOptimize(buffer.data());
    }

private:
    HashScene() : root(fs::temp_directory_path() / ("modshelf-bench-hash-" + std::to_string(::getpid())))
    {
        fs::create_directories(root);
        {
            // Bytes that no layer below could shrink or share.
            std::ofstream out(File(), std::ios::binary);
            std::mt19937_64 random(42);
            std::vector<std::uint64_t> words((size_t{1} << 20) / sizeof(std::uint64_t));
            for (size_t written = 0; written < FileSize && out; written += words.size() * sizeof(std::uint64_t)) {
                for (auto& word : words)
                    word = random();
                out.write(reinterpret_cast<const char*>(words.data()),
                          static_cast<std::streamsize>(words.size() * sizeof(std::uint64_t)));
            }
            if (!out)
                error = "the file to hash could not be written";
        }
        // Nothing left dirty for the writeback to do while a benchmark runs.
        ::sync();
        if (error.empty() && !bench::RunProgram({"sha256sum", File()}, Output()))
            error = "sha256sum could not be run";
        digest = PrintedDigest();
    }

    fs::path root;
    std::string digest;
    std::string error;
};

// Times `hash` once per iteration; it returns the digest it found.
template <class Hash>
void MeasureHashes(benchmark::State& state, Hash hash)
{
    const HashScene& scene = HashScene::Get();
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    scene.Warm();
    for (auto _ : state) {
        std::string found = hash(scene);
        if (found != scene.Digest()) {
            state.SkipWithError("the digest differs from sha256sum's");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(FileSize));
}

void BM_Sha256OfFile(benchmark::State& state)
{
    MeasureHashes(state, [](const HashScene& scene) { return platform::Sha256HexOfFile(scene.File()).value_or(""); });
}
BENCHMARK(BM_Sha256OfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256sum(benchmark::State& state)
{
    MeasureHashes(state, [](const HashScene& scene) {
        return bench::RunProgram({"sha256sum", scene.File()}, scene.Output()) ? scene.PrintedDigest() : "";
    });
}
BENCHMARK(BM_Sha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
