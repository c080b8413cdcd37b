#pragma once

// Where a run reads and writes: the assets, private storage, the preferences file and the public folder. A window
// uses the desktop's folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME, the downloads folder); a headless run keeps
// everything it writes in a temporary folder of its own, removed when the run ends, unless the command line names
// the folders. A folder that cannot be used ends the run before it starts (Unusable, naming the folder and why); so
// does a --screenshots folder that cannot be made or written in, which is made when missing.

#include "platform/host/CommandLine.h"
#include "platform/host/DeviceProfile.h"

#include <filesystem>
#include <stdexcept>

namespace platform {

class RunFolders {
public:
    // "cannot use the data folder DIR: why", the one line start-up prints.
    class Unusable : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    RunFolders(const CommandLine& options, const std::filesystem::path& assets, const DeviceProfile& device);
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    std::filesystem::path assets;
    std::filesystem::path data;
    std::filesystem::path prefs;
    std::filesystem::path publicFolder;
    // Empty without --screenshots.
    std::filesystem::path screenshots;

private:
    // Made on first need and removed with the run.
    const std::filesystem::path& Scratch();
    void RemoveScratch();
    std::filesystem::path scratch;
};

} // namespace platform
