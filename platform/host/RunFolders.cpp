#include "platform/host/RunFolders.h"

#include "platform/bridge/AddonPlugin.h"
#include "platform/prefs/PreferencesStore.h"

#include <cstdlib>
#include <stdexcept>

namespace platform {

namespace {

std::filesystem::path DesktopDataFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "modshelf";
    const char* home = std::getenv("HOME");
    return home ? std::filesystem::path(home) / ".local/share/modshelf" : std::filesystem::temp_directory_path() / "modshelf";
}

} // namespace

RunFolders::RunFolders(const CommandLine& options, const std::filesystem::path& assetRoot, const DeviceProfile& device)
    : assets(assetRoot)
{
    if (!options.dataDir.empty())
        data = options.dataDir;
    else
        data = options.headless ? Scratch() / "data" : DesktopDataFolder();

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
    std::filesystem::create_directories(data);
}

RunFolders::~RunFolders()
{
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
}

const std::filesystem::path& RunFolders::Scratch()
{
    if (scratch.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "modshelf-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("Cannot make a temporary folder for the run.");
        scratch = pattern;
    }
    return scratch;
}

} // namespace platform
