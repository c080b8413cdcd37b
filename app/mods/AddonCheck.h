#pragma once

// Whether an add-on file can work when handed to the game, refusing only what cannot. It is Damaged when it is not a
// zip archive, or an entry the check reads (a manifest, a nested pack) is corrupt; when it holds no pack (no
// manifest.json at its root, in a top-level folder or in a nested .mcpack archive); when a manifest is not JSON even
// read as leniently as the game reads it, or its header.uuid is not a UUID (PackManifest); when an entry would lead
// out of the archive's folder (`..`, absolute, a drive) or is a symbolic link; or when its nested packs and manifests
// inflate to more than the budget's bytes. Entry names may use `\` as the separator, as zips made on Windows do.
// Anything else odd (a version that is neither three numbers nor a semantic version, a top-level folder without
// manifest.json, a nested pack that is not a zip or sits in another one, ...) is a warning naming its place. A
// dependency on a pack that neither the file nor the game (GameModules) holds is listed, not refused.
// It is Unchecked when this machine, not the file, stopped the check: the zip library or the file could not be opened,
// a temporary copy could not be written, or the budget's time ran out, which a slower machine reaches sooner.
// A file of up to 64 KB is read whole with one call; of a larger one only the central directories and the manifests
// are read. A nested pack archive must be inflated whole to be opened: one over 64 KB goes to an unnamed temporary
// file, so memory stays bounded. Asked to read the packs' details, which the publishing tool shows, the check also
// reads each pack's pack_icon.png and its texts/*.lang files (up to 1 MB each; one it cannot read is a warning), and
// gives a header name or description that is a key of its texts/en_US.lang as its English text, as the game shows it
// to an English player; one that looks like a key ("pack.name") but has no line there stays as it is, with a
// warning. An install does not ask, and reads no more than the manifests. Any thread.

#include "app/mods/PackManifest.h"

#include "platform/base/Result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class AddonCheck {
public:
    // The kinds of a refusal's error, whose cause is the first problem found, naming the entry (Damaged), or why the
    // file could not be checked (Unchecked), and whose `where` is the file.
    static constexpr platform::ErrorKind Damaged = platform::ErrorKind::Invalid;
    static constexpr platform::ErrorKind Unchecked = platform::ErrorKind::Failed;
    enum class Details { Skip, Read };

    struct Texts {
        std::string name;
        std::string description;

        bool operator==(const Texts&) const = default;
    };

    // A pack the check found, in the order the archive holds them.
    struct Pack {
        // The manifest's place, "Dragons_BP/manifest.json" or "x.mcpack > manifest.json".
        std::string where;
        // With its header's name and description in English when details are read and they are keys of its
        // texts/en_US.lang; as the manifest gives them otherwise.
        PackManifest manifest;
        // The pack's pack_icon.png when details are read and it is present; empty otherwise.
        std::vector<unsigned char> icon;
        // By the language of each other texts/LANGUAGE.lang ("de_DE"), when details are read: the header's name and
        // description in it, those that are keys it gives, else empty.
        std::map<std::string, Texts, std::less<>> texts;
    };

    // What the check of a sound file found.
    struct Findings {
        // What looks odd but does not stop the game using the file, each naming its place.
        std::vector<std::string> warnings;
        // What the packs depend on that neither the file nor the game holds, each once: the other pack's name where
        // the dependency gives one, else its uuid.
        std::vector<std::string> missingDependencies;
        // Every pack found.
        std::vector<Pack> packs;
    };

    // What one check may spend on inflating nested packs and manifests, and how long it may take.
    struct Budget {
        std::uint64_t bytes = std::uint64_t{1} << 30;
        std::chrono::steady_clock::duration time = std::chrono::seconds(30);
    };

    static platform::Result<Findings> Check(const std::filesystem::path& file);
    static platform::Result<Findings> Check(const std::filesystem::path& file, const Budget& budget,
                                            Details details = Details::Skip);
};
