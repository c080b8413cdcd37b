#include "platform/host/RunFolders.h"

#include "platform/bridge/AddonPlugin.h"
#include "platform/prefs/PreferencesStore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace platform {

namespace {

std::filesystem::path DesktopDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "modshelf";
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / ".local/share/modshelf"
                : std::filesystem::temp_directory_path() / "modshelf";
}

// Empty when a file can be made in `folder` (made, if missing, with its parents); otherwise why not. Trying is the
// only sure test: permissions say nothing of a read-only file system, nor of a folder that only takes some names.
std::string WritableFolderProblem(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        return error.message();
    std::string probe = (folder / ".modshelf-probe-XXXXXX").string();
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return "nothing can be written in it (" + std::generic_category().message(errno) + ")";
    ::unlink(probe.c_str());
    ::close(fd);
    return {};
}

} // namespace

RunFolders::RunFolders(const CommandLine& options, const std::filesystem::path& assetRoot, const DeviceProfile& device)
    : assets(assetRoot)
{
    if (!options.dataDir.empty())
        data = options.dataDir;
    else
        data = options.headless ? Scratch() / "data" : DesktopDataFolder();
    std::error_code error;
    std::filesystem::create_directories(data, error);
    if (!error && !std::filesystem::is_directory(data, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        RemoveScratch();
        throw Unusable("cannot use the data folder " + data.string() + ": " + error.message());
    }

    if (!options.prefs.empty())
        prefs = options.prefs;
    else if (options.headless)
        prefs = (options.dataDir.empty() ? Scratch() : data) / "prefs.json";
    else
        prefs = PreferencesStore::DefaultFile();

    if (options.headless && options.publicDir.empty() && device.plugin.publicDir.empty())
        publicFolder = Scratch() / "public";
    else
        publicFolder = AddonPlugin::ChoosePublicFolder(options.publicDir, device.plugin);

    if (!options.screenshots.empty()) {
        screenshots = options.screenshots;
        if (std::string problem = WritableFolderProblem(screenshots); !problem.empty()) {
            RemoveScratch();
            throw Unusable("cannot use the screenshots folder " + screenshots.string() + ": " + problem);
        }
    }
}

RunFolders::~RunFolders() { RemoveScratch(); }

void RunFolders::RemoveScratch()
{
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
        scratch.clear();
    }
}

const std::filesystem::path& RunFolders::Scratch()
{
    if (scratch.empty()) {
        std::error_code error;
        auto temporary = std::filesystem::temp_directory_path(error);
        if (error) {
            const char* named = std::getenv("TMPDIR");
            throw Unusable("cannot use the temporary folder " + std::string(named ? named : "") +
                           " (TMPDIR): " + error.message());
        }
        std::string pattern = (temporary / "modshelf-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw Unusable("cannot make a folder for the run in the temporary folder " + temporary.string() + ": " +
                           std::generic_category().message(errno));
        scratch = pattern;
    }
    return scratch;
}

} // namespace platform
