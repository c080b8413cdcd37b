#include "platform/host/Host.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/host/CommandLine.h"
#include "platform/log/MemoryLogSink.h"
#include "platform/log/StdoutLogSink.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <iostream>

namespace platform {

namespace {

std::filesystem::path DefaultAssets()
{
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

// Keeps the sinks installed for exactly as long as the run.
class SinkScope {
public:
    explicit SinkScope(std::shared_ptr<LogSink> s) : sink(std::move(s)) { Log::AddSink(sink); }
    ~SinkScope() { Log::RemoveSink(sink); }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;

private:
    std::shared_ptr<LogSink> sink;
};

} // namespace

int RunHost(int argc, char** argv, const AppDescription& app)
{
    CommandLine options;
    if (auto problem = CommandLine::Parse({argv + 1, argv + argc}, options)) {
        std::cerr << "modshelf: " << *problem << "\n" << CommandLine::Usage() << "\n";
        return 2;
    }
    if (!options.headless) {
        std::cerr << "modshelf: the window is not available yet; run with --headless --script FILE\n";
        return 2;
    }

    auto memory = std::make_shared<MemoryLogSink>();
    SinkScope printed(std::make_shared<StdoutLogSink>());
    SinkScope kept(memory);

    auto registry = std::make_shared<ComponentRegistry>();
    app.registerComponents(*registry);

    Engine engine;
    SceneLoader loader(engine, registry, options.assets.empty() ? DefaultAssets() : std::filesystem::path(options.assets));
    std::vector<std::unique_ptr<GameObject>> roots;
    if (auto error = loader.LoadScene(app.scene, roots)) {
        std::cerr << "modshelf: " << error->Describe() << "\n";
        return 2;
    }
    engine.StartScene(std::move(roots));

    ScriptRunner runner(engine, memory, std::cout, std::cerr);
    if (app.registerScriptCommands)
        app.registerScriptCommands(runner, engine);
    return runner.Run(options.script);
}

} // namespace platform
