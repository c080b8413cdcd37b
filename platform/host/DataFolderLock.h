#pragma once

// Keeps one run per data folder: an advisory lock (flock) on the file `.modshelf.lock` in the folder, taken once at
// start-up and held until the object goes, so that two runs never overwrite each other's preferences and records.
// The lock ends with the process however it ends, so a crashed run never locks a folder out.
//
// A run with a window also answers a second launch on the same folder: it listens on a UNIX socket in the abstract
// namespace, named after the lock file (its device and inode, so the name needs no path and leaves no file), and a
// second launch asks it through that socket to bring its window to the front. Only the same user's processes are
// answered, and only such a one is believed. The UI thread owns the object; AskToShow runs before a run starts.

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DataFolderLock {
public:
    static constexpr const char* FileName = ".modshelf.lock";

    // The lock, or null with `problem` saying why not; `inUse` tells that another process holds it.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& dataFolder, std::string& problem,
                                                bool& inUse);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& File() const { return file; }

    // Starts answering second launches; false (and a warning logged) when the socket cannot be had.
    bool Listen();
    // Between frames: whether a second launch asked for the window since the last call. Each asker is answered that
    // the window is shown, so the caller must show it when this is true.
    bool TakeShowRequest();

    // In a second launch, the lock being held: asks the holder of `dataFolder`'s lock to show its window, waiting
    // a few seconds at most for the answer. True when it answered that it did.
    static bool AskToShow(const std::filesystem::path& dataFolder);

private:
    DataFolderLock(std::filesystem::path file, int fd);

    std::filesystem::path file;
    int fd = -1;
    int listener = -1;
};

} // namespace platform
