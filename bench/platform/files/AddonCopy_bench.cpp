// What the install's copy costs: a 64 MB packaged add-on streamed atomically into private storage
// (CopyFileAtomically, as the app does it), against `cp` of
// the same file into the same folder in the same run. The atomic write makes the copy durable (fsync of the file,
// then of its folder), so the baseline that does the same durable work is `cp` followed by `sync FILE FOLDER`
// (coreutils sync with file arguments fsyncs each one). `cp` alone leaves its data in the page cache, not on disk:
// it is measured too, as the floor, and labelled so. Each copy goes to a file that does not exist yet (the old one
// is removed outside the timing), and every benchmark starts with nothing dirty left over from the one before.
// Then what the check of an add-on costs (AddonCheck::Check), on the largest shipped pack, on a 64 MB pack made by
// tools/make_addons.py --large and on one of 20 000 tiny entries made by --entries, against one read of the same file.

#include "app/mods/AddonCheck.h"
#include "bench/support/RunProgram.h"
#include "platform/files/AssetFiles.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateStorage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr size_t AddonSize = size_t{64} << 20;
constexpr const char* AddonPath = "addons/big.mcaddon";

// The assets folder with the packaged file and the storage folder it is copied into, both in one temporary
// directory. One per process, made on first use, so that the 64 MB file is written once for every repetition.
class CopyScene {
public:
    static CopyScene& Get()
    {
        static CopyScene scene;
        return scene;
    }
    ~CopyScene()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    CopyScene(const CopyScene&) = delete;
    CopyScene& operator=(const CopyScene&) = delete;

    const platform::AssetFiles& Assets() const { return assets; }
    const platform::PrivateStorage& Storage() const { return storage; }
    std::string Source() const { return (root / "assets" / AddonPath).string(); }
    std::string Target() const { return (root / "data" / AddonPath).string(); }
    std::string TargetFolder() const { return (root / "data/addons").string(); }
    const std::string& Error() const { return error; }

    void RemoveTarget() const
    {
        std::error_code ignored;
        fs::remove(Target(), ignored);
    }
    // Whether the last copy is the whole file.
    bool TargetIsWhole() const
    {
        std::error_code failed;
        return fs::file_size(Target(), failed) == AddonSize && !failed;
    }
    // Puts everything still dirty on the disk, so that no benchmark pays for the writes of the one before.
    void Settle() const { ::sync(); }

private:
    CopyScene()
        : root(fs::temp_directory_path() / ("modshelf-bench-copy-" + std::to_string(::getpid()))),
          assets(root / "assets"), storage(root / "data")
    {
        fs::create_directories(root / "assets/addons");
        fs::create_directories(root / "data/addons");
        // Bytes that no layer below could shrink or share.
        std::vector<unsigned char> bytes(AddonSize);
        std::mt19937_64 random(42);
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            std::uint64_t word = random();
            for (int b = 0; b < 8; ++b)
                bytes[i + b] = static_cast<unsigned char>(word >> (8 * b));
        }
        platform::PrivateStorage packager(root / "assets");
        auto written = packager.WriteAllBytes(AddonPath, bytes);
        if (!written)
            error = written.GetError().Message();
    }

    fs::path root;
    platform::AssetFiles assets;
    platform::PrivateStorage storage;
    std::string error;
};

// Times `copy` once per iteration, each time into a file that does not exist yet.
template <class Copy>
void MeasureCopies(benchmark::State& state, Copy copy)
{
    const CopyScene& scene = CopyScene::Get();
    if (!scene.Error().empty()) {
        state.SkipWithError(scene.Error().c_str());
        return;
    }
    scene.RemoveTarget();
    scene.Settle();
    for (auto _ : state) {
        if (!copy(scene)) {
            state.SkipWithError("the copy failed");
            break;
        }
        state.PauseTiming();
        bool whole = scene.TargetIsWhole();
        scene.RemoveTarget();
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError("the copy is not the whole file");
            break;
        }
    }
    scene.Settle();
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(AddonSize));
}

void BM_AddonCopy(benchmark::State& state)
{
    MeasureCopies(state, [](const CopyScene& scene) {
        return platform::CopyFileAtomically(scene.Source(), scene.Target()).Ok();
    });
}
BENCHMARK(BM_AddonCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpThenSync(benchmark::State& state)
{
    MeasureCopies(state, [](const CopyScene& scene) {
        return bench::RunProgram({"cp", scene.Source(), scene.Target()}) &&
               bench::RunProgram({"sync", scene.Target(), scene.TargetFolder()});
    });
}
BENCHMARK(BM_CpThenSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CpAlone(benchmark::State& state)
{
    MeasureCopies(state, [](const CopyScene& scene) {
        return bench::RunProgram({"cp", scene.Source(), scene.Target()});
    });
}
BENCHMARK(BM_CpAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// An add-on made by tools/make_addons.py with `option` and `argument`, in the temporary folder, removed at exit.
class MadePack {
public:
    MadePack(const std::string& option, int argument)
        : path((fs::temp_directory_path() /
                ("modshelf-bench-" + option.substr(2) + "-" + std::to_string(::getpid()) + ".mcaddon"))
                   .string())
    {
        if (!bench::RunProgram(
                {"python3", MODSHELF_SOURCE_DIR "/tools/make_addons.py", option, path, std::to_string(argument)}))
            path.clear();
    }
    ~MadePack()
    {
        std::error_code ignored;
        if (!path.empty())
            fs::remove(path, ignored);
    }
    MadePack(const MadePack&) = delete;
    MadePack& operator=(const MadePack&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// As many entries as the game's own vanilla packs hold.
constexpr int ManyEntries = 20000;

// The add-ons the check is timed on: the largest shipped one, a 64 MB one and one of ManyEntries tiny entries, each
// made once per process.
const std::string& LargePack()
{
    static const MadePack pack("--large", 64);
    return pack.Path();
}

const std::string& ManyEntriesPack()
{
    static const MadePack pack("--entries", ManyEntries);
    return pack.Path();
}

std::string LargestShippedPack()
{
    fs::path largest;
    std::uintmax_t size = 0;
    for (auto& entry : fs::directory_iterator(fs::path(MODSHELF_ASSETS_DIR) / "addons")) {
        if (entry.file_size() > size)
            size = entry.file_size(), largest = entry.path();
    }
    return largest.string();
}

std::string PackOf(const benchmark::State& state)
{
    switch (state.range(0)) {
    case 0: return LargestShippedPack();
    case 1: return LargePack();
    default: return ManyEntriesPack();
    }
}

void BM_AddonCheck(benchmark::State& state)
{
    std::string pack = PackOf(state);
    if (pack.empty() || !AddonCheck::Check(pack).Ok()) {
        state.SkipWithError("the pack to check is missing or not sound");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(AddonCheck::Check(pack));
    state.SetItemsProcessed(state.iterations());
    if (state.range(0) == 2)
        state.counters["entries"] = ManyEntries;
}
BENCHMARK(BM_AddonCheck)->Arg(0)->Arg(1)->Arg(2)->ArgName("large")->UseRealTime();

// One read of the whole file through a bounded buffer, from the page cache as the check reads it.
void BM_ReadOnce(benchmark::State& state)
{
    std::string pack = PackOf(state);
    if (pack.empty()) {
        state.SkipWithError("the pack is missing");
        return;
    }
    std::vector<char> buffer(size_t{128} << 10);
    for (auto _ : state) {
        int fd = ::open(pack.c_str(), O_RDONLY | O_CLOEXEC);
        ssize_t got = 0;
        while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
            benchmark::DoNotOptimize(buffer.data());
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadOnce)->Arg(0)->Arg(1)->Arg(2)->ArgName("large")->UseRealTime();

} // namespace
