// A manual install of a 150 MB add-on (tools/make_addons.py --large: a pack with a large stored texture) in real
// time, as a window runs it: the app's workers run at once (--live-workers), and from the tap on "Save the file" to
// the "File saved" message each frame gets the time it took, paced to 60 Hz as the window loop paces it. The longest
// frame is what the screen feels (a 60 Hz frame is 16.7 ms). The whole install is set against the same work done by
// coreutils in the same run: sha256sum of the file, cp into a private folder and into a public one, and sync of both
// copies and both folders (the fsyncs the app's atomic copies make). Every run hashes the file once, as a run of the
// app does, and every copy goes to a file that does not exist yet.

#include "bench/app/ShippedApp.h"
#include "bench/support/RunProgram.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int AddonMegabytes = 150;

// The shipped assets with the first add-on replaced by the large one, and folders for the baseline's copies; made
// once per process.
class LargeAddonScene {
public:
    static LargeAddonScene& Get()
    {
        static LargeAddonScene scene;
        return scene;
    }
    ~LargeAddonScene()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    LargeAddonScene(const LargeAddonScene&) = delete;
    LargeAddonScene& operator=(const LargeAddonScene&) = delete;

    bool Ready() const { return ready; }
    fs::path Assets() const { return root / "assets"; }
    fs::path Addon() const { return Assets() / "addons/01_Dragons.mcaddon"; }
    fs::path Private() const { return root / "private"; }
    fs::path Public() const { return root / "public"; }
    // Removes the copies of an earlier run and puts what is dirty on the disk, so that no run pays for another's.
    void Settle() const
    {
        for (const fs::path& folder : {Private(), Public()}) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            fs::create_directories(folder, ignored);
        }
        ::sync();
    }

private:
    LargeAddonScene() : root(fs::temp_directory_path() / ("modshelf-bench-large-install-" + std::to_string(::getpid())))
    {
        std::error_code error;
        fs::create_directories(root, error);
        fs::copy(MODSHELF_ASSETS_DIR, Assets(), fs::copy_options::recursive, error);
        ready = !error && fs::remove(Addon(), error) &&
                bench::RunProgram({"python3", MODSHELF_SOURCE_DIR "/tools/make_addons.py", "--large", Addon().string(),
                                   std::to_string(AddonMegabytes)});
    }

    fs::path root;
    bool ready = false;
};

const char* const SaveTimed = R"(bench start
tap Install/InstallModManuallyButton
bench until-saved
)";

bool FileSaved(platform::Engine& engine)
{
    platform::GameObject* text = bench::FindActive(engine, "Message/MessageText");
    auto* label = text ? text->GetComponent<platform::Label>() : nullptr;
    return label && label->Text() == "File saved";
}

void BM_LargeManualInstall(benchmark::State& state)
{
    LargeAddonScene& scene = LargeAddonScene::Get();
    if (!scene.Ready()) {
        state.SkipWithError("the large add-on could not be made");
        return;
    }
    bench::ScriptFile script(std::string(bench::LaunchToMainMenu) + bench::NoInterstitials + bench::MenuToInstallPage +
                             SaveTimed);
    Clock::time_point start;
    double longest = 0, longestSum = 0;
    bool saved = false;
    auto commands = [&](platform::ScriptRunner& runner, platform::Engine& engine) {
        runner.AddCommand("bench start", [&](const platform::ScriptCommand&) { start = Clock::now(); });
        runner.AddCommand("bench until-saved", [&](const platform::ScriptCommand&) {
            constexpr double Frame = 1.0 / 60;
            constexpr auto GiveUp = std::chrono::seconds(60);
            // The tap's own frame ran since the start.
            Clock::time_point last = Clock::now();
            longest = std::chrono::duration<double>(last - start).count();
            while (!(saved = FileSaved(engine)) && last - start < GiveUp) {
                Clock::time_point frameStart = Clock::now();
                engine.RunFrame(std::chrono::duration<double>(frameStart - last).count());
                bench::DrawnFrame(engine);
                double took = std::chrono::duration<double>(Clock::now() - frameStart).count();
                longest = std::max(longest, took);
                last = frameStart;
                if (took < Frame)
                    std::this_thread::sleep_for(std::chrono::duration<double>(Frame - took));
            }
        });
    };
    for (auto _ : state) {
        state.PauseTiming();
        scene.Settle();
        state.ResumeTiming();
        saved = false;
        int status = bench::RunShippedApp(script, commands, {scene.Assets(), true});
        if (status != 0 || !saved) {
            state.SkipWithError("the install did not end with the \"File saved\" message");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        longestSum += longest;
    }
    state.counters["longest_frame_ms"] = benchmark::Counter(longestSum * 1000, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LargeManualInstall)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same work by coreutils: the hash, both copies and their syncs.
void BM_LargeManualInstallBaseline(benchmark::State& state)
{
    LargeAddonScene& scene = LargeAddonScene::Get();
    if (!scene.Ready()) {
        state.SkipWithError("the large add-on could not be made");
        return;
    }
    const std::string addon = scene.Addon().string();
    const std::string privateCopy = (scene.Private() / "01_Dragons.mcaddon").string();
    const std::string publicCopy = (scene.Public() / "Dragons .mcaddon").string();
    for (auto _ : state) {
        state.PauseTiming();
        scene.Settle();
        state.ResumeTiming();
        bool done = bench::RunProgram({"sha256sum", addon}, "/dev/null") &&
                    bench::RunProgram({"cp", addon, privateCopy}) &&
                    bench::RunProgram({"sync", privateCopy, scene.Private().string()}) &&
                    bench::RunProgram({"cp", privateCopy, publicCopy}) &&
                    bench::RunProgram({"sync", publicCopy, scene.Public().string()});
        if (!done) {
            state.SkipWithError("a coreutils program failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_LargeManualInstallBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace
