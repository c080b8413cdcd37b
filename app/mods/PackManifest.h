#pragma once

// One pack's manifest.json, read as the game reads it: leniently (LenientJson), and with a version either three
// non-negative integers or a semantic version ("2.1.0-beta+1.20.0"). The game cannot use a pack whose manifest is not
// JSON or has no header.uuid that is a UUID: that is the manifest's problem. Anything else that looks odd is a
// warning, and the pack stays usable. Any thread.

#include <string>
#include <string_view>
#include <vector>

class PackManifest {
public:
    struct Dependency {
        // In lower case; empty when the dependency names a module only.
        std::string uuid;
        std::string moduleName;
    };

    // Reads `text`; `place` names the manifest in the problem and the warnings.
    static PackManifest Read(std::string_view text, const std::string& place);

    // Empty when the game can use the pack; otherwise why not, and the fields below are not set.
    std::string problem;
    std::vector<std::string> warnings;
    // The header's uuid, in lower case.
    std::string uuid;
    // The header's name and description as given (empty when not text), and its version and min_engine_version as
    // text ("1.2.0"; empty when not a version).
    std::string name;
    std::string description;
    std::string version;
    std::string minEngineVersion;
    std::vector<Dependency> dependencies;
};
