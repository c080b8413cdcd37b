/*
 * Makes a catalogue index from nothing but an entry count and a sequence number, then writes it,
 * compresses it and has the minisign program sign it in a temporary folder. The constructor works
 * in a fixed order: folder, key pair, parsed public key, index, published files, signature text.
 * The first failure is kept as the error text, and a failure before the key is parsed leaves no
 * key to ask for, so callers check the error first. The next upload is signed with the secret key
 * still lying in that folder, which is removed with the object.
 */
#include "bench/app/catalogue/SignedCatalogue.h"

#include "app/catalogue/CatalogueTime.h"
#include "bench/support/RunProgram.h"
#include "platform/files/AtomicFile.h"
#include "tools/publish/GzipCopy.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace bench {

namespace {

namespace fs = std::filesystem;

// Turns a seed into 64 hex digits, the same ones for the same seed. Each digit comes from the top
// four bits of the state, which vary better than the low ones.
std::string Hex64(std::uint64_t seed)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex(64, '0');
    for (char& digit : hex) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        digit = digits[(seed >> 60) & 15];
    }
    return hex;
}

// The digest is made up from the seed and belongs to no real file. Reading the optional directly
// relies on Hex64 giving exactly the 64 hex digits of a SHA-256.
CatalogueFile File(const std::string& url, std::uint64_t size, std::uint64_t seed)
{
    return CatalogueFile{url, size, *platform::Sha256Digest::FromHex(Hex64(seed))};
}

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Several catalogues may live at once in one process, each in its own folder.
fs::path NewRoot()
{
    // The process id keeps processes apart and the counter keeps objects within one apart; being
    // atomic, it also serves threads. The path is only named here, not created.
    static std::atomic<int> made{0};
    return fs::temp_directory_path() /
           ("modshelf-bench-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
}

} // namespace

// Everything in an entry follows from its number, and `sequence` touches only the index itself, so
// two sequences give the same entries.
CatalogueIndex MadeCatalogueIndex(int entries, std::uint64_t sequence)
{
    CatalogueIndex index;
    index.sequence = sequence;
    index.generated = *ParseCatalogueTime("2024-05-02T08:30:00Z");
    for (int i = 0; i < entries; ++i) {
        CatalogueEntryParts entry;
        std::string n = std::to_string(i);
        entry.id = "addon-" + n;
        std::string description = "Add-on number " + n + " brings new blocks, creatures and tools to your worlds. " +
                                  "Each comes with its own recipes, sounds and textures, and works in survival and " +
                                  "creative alike. Made for the newest game versions.";
        // Every fourth entry fills the third text; the others leave it empty.
        entry.texts["en"] = CatalogueTexts{"Add-on " + n, description, i % 4 == 0 ? "Fixes and new textures." : ""};
        entry.texts["de"] =
            CatalogueTexts{"Erweiterung " + n, "Neue Blöcke, Kreaturen und Werkzeuge für deine Welten.", ""};
        entry.gameVersions = {"1.20.0", "1.21.0"};
        entry.tags = {"creatures", i % 2 ? "building" : "fantasy"};
        entry.author = "Studio " + std::to_string(i % 97);
        entry.version = "1." + std::to_string(i % 10) + ".0";
        entry.updated = index.generated;
        entry.downloads = static_cast<std::uint64_t>(i) * 37;
        // Steps of eight keep the files of different entries apart. Entry 1 uses seed 8 for its
        // file, 9 for the thumbnail and 10 to 12 for the screenshots, and entry 2 starts at 16.
        std::uint64_t seed = static_cast<std::uint64_t>(i) * 8;
        // The name carries the first 12 digits of the file's digest, so both must come from the
        // same seed.
        entry.file = File("addons/" + entry.id + "-" + Hex64(seed).substr(0, 12) + ".mcaddon", 1'048'576 + i, seed);
        entry.thumbnail =
            File("images/" + entry.id + "-thumb-" + Hex64(seed + 1).substr(0, 12) + ".png", 40'000, seed + 1);
        for (std::uint64_t s = 2; s < 5; ++s)
            entry.screenshots.push_back(
                File("images/" + entry.id + "-" + Hex64(seed + s).substr(0, 12) + ".png", 180'000, seed + s));
        index.addons.emplace_back(entry);
    }
    return index;
}

SignedCatalogue::SignedCatalogue(int entries, std::uint64_t sequence)
    : root(NewRoot()), entryCount(entries), firstSequence(sequence)
{
    // Also creates the root above it, where minisign is about to write the keys.
    fs::create_directories(Served());
    fs::path pub = root / "catalogue.pub";
    // -G makes a key pair and -W leaves the secret key without a password, so neither this call
    // nor the later signing stops to ask for one.
    if (!RunProgram({"minisign", "-G", "-W", "-p", pub.string(), "-s", SecretKey().string()}, root / "out")) {
        error = "minisign is not installed or failed (Debian: minisign)";
        return;
    }
    std::string pubText = Read(pub);
    auto parsed = platform::MinisignPublicKey::Parse(pubText);
    if (!parsed) {
        error = parsed.GetError().Message();
        return;
    }
    key = parsed.Value();
    // A .pub file holds a comment line and the key line; the loop keeps the last line that is
    // neither empty nor a comment.
    std::istringstream lines(pubText);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && !line.starts_with("untrusted comment:"))
            keyLine = line;
    indexText = MadeCatalogueIndex(entries, sequence).ToJson();
    error = Publish(Served(), indexText);
    signatureText = Read(Served() / "index.json.minisig");
}

// The signature is the last file Publish makes, so its presence marks a finished folder. After a
// failed attempt it is missing, and the next call tries again.
std::filesystem::path SignedCatalogue::NextServed()
{
    fs::path next = root / "served-next";
    if (!fs::exists(next / "index.json.minisig")) {
        fs::create_directories(next);
        if (!Publish(next, MadeCatalogueIndex(entryCount, firstSequence + 1).ToJson()).empty())
            return {};
    }
    return next;
}

std::string SignedCatalogue::Publish(const std::filesystem::path& folder, const std::string& text) const
{
    fs::path indexFile = folder / "index.json";
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // minisign reads the file.
    std::ofstream(indexFile, std::ios::binary) << text;
    // As a publisher deploys it: the server sends this copy as it is, never compressing the index per request.
    auto compressed = GzipCopy(text);
    if (!compressed || !platform::WriteFileAtomically(folder / "index.json.gz", compressed.Value()))
        return "the index's gzip copy could not be made";
    // Without a name for its output, minisign writes the signature beside the index as
    // index.json.minisig, the name the constructor and NextServed look for.
    if (!RunProgram({"minisign", "-S", "-s", SecretKey().string(), "-m", indexFile.string()}, root / "out"))
        return "minisign could not sign the index";
    return {};
}

SignedCatalogue::~SignedCatalogue()
{
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root, ignored);
}

} // namespace bench
