#pragma once

// How the desktop stand-in of the add-on bridge behaves, as the device profile gives it.

#include <string>
#include <vector>

namespace platform {

// How the add-on plugin's saves end: saved and reported, refused with an error, or saved with the report held
// until a script releases it.
enum class PluginSave { Ok, Error, Hold };

// "plugin": { "gameInstalled": true, "installedApps": [...], "save": "ok" | "error" | "hold", "saveError": "text",
//             "publicDir": "DIR" }
struct PluginProfile {
    bool gameInstalled = true;
    // Package names of other installed apps.
    std::vector<std::string> installedApps;
    PluginSave save = PluginSave::Ok;
    // The message of a save refused by `save: "error"`.
    std::string saveError = "The file could not be saved.";
    // Where saves go; empty for the desktop's download folder. --public-dir beats it.
    std::string publicDir;
};

} // namespace platform
