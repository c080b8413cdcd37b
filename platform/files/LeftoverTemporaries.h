#pragma once

// Removes what atomic writes left behind when their process died between creating the temporary file and renaming
// it: files named as WriteFileAtomically names its temporaries, whose writer is no longer running. Nothing else is
// touched, not even such a name that is a directory or a link, nor one of a writer still alive (this process's
// included). Run at start-up, before anything writes.

#include <filesystem>

namespace platform {

// `folder` alone, or with everything under it (links to folders are not followed). A folder that does not exist
// is no error; what cannot be listed or removed is logged as a warning. Returns how many files were removed.
size_t RemoveLeftoverTemporaries(const std::filesystem::path& folder, bool recursive);

} // namespace platform
