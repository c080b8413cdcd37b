#pragma once

// Removes what atomic writes left behind when their process died between creating the temporary file and renaming
// it: regular files named as WriteFileAtomically names its temporaries (those of earlier versions included). Nothing
// else is touched, not even such a name that is a directory or a link. Run at start-up, before anything writes.
//
// Which of them are leftovers depends on who may be writing there. A folder that only this run writes to (the data
// folder, once the run holds its lock, see DataFolderLock) has no live temporary at start-up: every one is a
// leftover. A folder that runs with other data folders may share (the preferences' folder, the public folder) may
// hold another run's live temporary; there a temporary is a leftover only when no process holds its lock, which
// every writer takes from creating the file until it is renamed.

#include <filesystem>

namespace platform {

enum class TemporariesOwner { ThisRun, Shared };

// `folder` alone, or with everything under it (links to folders are not followed). A folder that does not exist
// is no error; what cannot be listed or removed is logged as a warning. Returns how many files were removed.
size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, bool recursive, TemporariesOwner owner);

} // namespace platform
