#pragma once

// Script checks of what the app keeps and hands on: `expect pref KEY VALUE|absent` (floats compare as numbers),
// `expect file PATH exists|missing|SHA256|same-as PATH`, where PATH may start with "public:", "data:" or "assets:"
// for the run's public folder, private storage and assets, and `expect opened PATH|-`: the last file given to the
// system's open-with (headless runs record it), or none.

#include <filesystem>

namespace platform {

class ContentOpener;
class PreferencesStore;
class ScriptRunner;

// The run's folders that a PATH prefix names.
struct StorageRoots {
    std::filesystem::path publicFolder;
    std::filesystem::path data;
    std::filesystem::path assets;
};

void AddStorageCommands(ScriptRunner& runner, PreferencesStore& prefs, ContentOpener& opener, StorageRoots roots);

} // namespace platform
