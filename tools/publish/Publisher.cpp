/*
 * Prepares the whole catalogue first and writes it afterwards. Publish lists the add-ons, and a
 * Collector checks each one and gathers its index entry together with the files that belong at the
 * entry's urls. The out folder is left untouched until the index has been numbered, turned into
 * JSON and parsed back. The writes then follow a fixed order: content files, index.json.gz,
 * index.json and, with a key, the signature. The first error ends the run and is returned to the
 * caller.
 */
#include "tools/publish/Publisher.h"

#include "app/catalogue/CatalogueIndex.h"
#include "app/mods/AddonCheck.h"
#include "platform/crypto/Sha256.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/PlainFileName.h"
#include "platform/files/WholeFile.h"
#include "tools/publish/AddonSheet.h"
#include "tools/publish/GzipCopy.h"
#include "tools/publish/MinisignSigner.h"
#include "tools/publish/Thumbnail.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A picture or sheet beside an add-on is small; the add-on itself is never read whole.
constexpr size_t SideFileLimit = size_t{64} << 20;
// Enough of the SHA-256 in a name to tell two versions of one file apart.
constexpr size_t HashInName = 12;

platform::Error Refused(const std::string& where, std::string cause)
{
    return platform::Error{platform::ErrorKind::Invalid, "Refused", where, std::move(cause)};
}

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsAddonFile(const fs::path& file)
{
    std::string extension = Lower(file.extension().string());
    return extension == ".mcaddon" || extension == ".mcpack";
}

platform::Result<std::vector<unsigned char>> ReadSide(const fs::path& file)
{
    return platform::ReadWholeFile(file, "the file", SideFileLimit);
}

// A file of the catalogue: its entry in the index and the bytes (or the source file) to write at its url.
struct Output {
    CatalogueFile entry;
    std::vector<unsigned char> bytes;
    // Set for an add-on, which is copied from disk, and empty for a picture, whose content is in
    // `bytes`. Write chooses between the two by this field.
    fs::path source;
};

// Nothing when the bytes cannot be hashed (libcrypto missing).
std::optional<Output> FromBytes(const std::string& id, const std::string& extension, std::vector<unsigned char> bytes)
{
    std::string hash = platform::Sha256Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    auto digest = platform::Sha256Digest::FromHex(hash);
    if (!digest)
        return std::nullopt;
    Output out;
    // For the id "dragons" and ".png" the url is "images/dragons-", the first 12 hex digits of the
    // hash, then ".png". The size has to be read before the next line moves the bytes away.
    out.entry = {"images/" + id + "-" + hash.substr(0, HashInName) + extension, bytes.size(), *digest};
    out.bytes = std::move(bytes);
    return out;
}

// Compares versions of numbers part by part ("1.20.0" < "1.21.0").
bool VersionBelow(const std::string& a, const std::string& b)
{
    // Numbers and not text, so that "1.9.0" is below "1.21.0": {1, 9, 0} against {1, 21, 0}, where
    // a text comparison would put 9 after 2. A part without leading digits counts as 0.
    auto parts = [](const std::string& text) {
        std::vector<unsigned long> numbers;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = std::min(text.find('.', start), text.size());
            numbers.push_back(std::strtoul(text.substr(start, end - start).c_str(), nullptr, 10));
            start = end + 1;
        }
        return numbers;
    };
    // Vectors compare element by element, and a shorter one that matches so far is the lower:
    // "1.20" is below "1.20.0".
    return parts(a) < parts(b);
}

// The game's languages of a pack's texts/*.lang that are the app's other locales.
constexpr std::pair<std::string_view, std::string_view> PackLanguages[] = {
    {"de_DE", "de"}, {"ru_RU", "ru"}, {"es_ES", "es"}, {"pt_BR", "pt-BR"}};

// A pack's texts in a locale, for the fields its sheet leaves empty.
void TakeMissingTexts(CatalogueTexts& texts, const AddonCheck::Texts& pack)
{
    // Each field is decided by itself: a sheet that gives only a title still gets the pack's
    // description.
    if (texts.title.empty())
        texts.title = pack.name;
    if (texts.description.empty())
        texts.description = pack.description;
}

// Gathers entries and files over one Add call per add-on, with `ids` keeping an id from being used
// twice in a run. A refused add-on may already have left its id and some outputs behind, so a
// collector whose Add failed must not be used further; Publish returns at once. The stream passed
// in has to outlive the collector.
class Collector {
public:
    explicit Collector(std::ostream& out) : report(out) {}

    // Reads the sheet, runs the add-on check and hands both results to Build. Warnings and missing
    // dependencies are only reported; an unreadable sheet or a failed check refuses the add-on.
    platform::Status Add(const fs::path& addon)
    {
        const std::string name = addon.filename().string();
        // Add-ons that differ only in their extension share one sheet and so get the same id,
        // which Build refuses for the second.
        fs::path sheetFile = fs::path(addon).replace_extension(".txt");
        auto sheetBytes = ReadSide(sheetFile);
        if (!sheetBytes)
            return Refused(name, "its sheet " + sheetFile.filename().string() +
                                     " cannot be read: " + sheetBytes.GetError().cause);
        auto sheet =
            AddonSheet::Parse(std::string_view(reinterpret_cast<const char*>(sheetBytes->data()), sheetBytes->size()),
                              sheetFile.filename().string());
        if (!sheet)
            return sheet.GetError();

        auto check = AddonCheck::Check(addon, AddonCheck::Budget{}, AddonCheck::Details::Read);
        if (!check)
            return Refused(name, (check.GetError().kind == AddonCheck::Damaged ? "the add-on is damaged: "
                                                                               : "the add-on cannot be checked: ") +
                                     check.GetError().cause);
        for (const std::string& warning : check->warnings)
            report << name << ": warning: " << warning << "\n";
        for (const std::string& missing : check->missingDependencies)
            report << name << ": warning: it depends on " << missing << ", which neither it nor the game holds\n";
        return Build(addon, sheet.Value(), check.Value());
    }

    // Handed out by reference so that Publish can move the entries into the index.
    std::vector<CatalogueEntry>& Entries() { return entries; }
    std::vector<Output>& Outputs() { return outputs; }

private:
    // Fills one entry, with the sheet's values going before those of the packs and of the file
    // itself, and queues the add-on, its screenshots and its thumbnail as outputs. The entry is
    // stored only at the end, when nothing can refuse the add-on any more.
    platform::Status Build(const fs::path& addon, const AddonSheet& sheet, const AddonCheck::Findings& check)
    {
        const std::string name = addon.filename().string();
        // Relies on a successful check having found at least one pack. The first pack gives the
        // fallback title, description and version.
        const PackManifest& first = check.packs.front().manifest;
        CatalogueEntryParts entry;
        entry.id = sheet.id.value_or(Lower(addon.stem().string()));
        // The id is part of the file urls and the sort key of the index, so two add-ons in a run
        // may not share it. It is the sheet's id or else the file's stem in lower case:
        // "Dragons.mcaddon" becomes "dragons".
        if (!ids.insert(entry.id).second)
            return Refused(name, "the id \"" + entry.id + "\" is another add-on's too");
        entry.texts = sheet.texts;
        // operator[] creates the fallback locale when the sheet has no texts for it, so the entry
        // has that locale in any case.
        TakeMissingTexts(entry.texts[CatalogueEntry::FallbackLocale], {first.name, first.description});
        for (auto [language, locale] : PackLanguages) {
            auto texts = check.packs.front().texts.find(language);
            // The locale is touched only when the pack has texts for it; operator[] would
            // otherwise add an empty one.
            if (texts != check.packs.front().texts.end())
                TakeMissingTexts(entry.texts[std::string(locale)], texts->second);
        }
        if (!sheet.author)
            return Refused(name, "its sheet gives no author");
        entry.author = *sheet.author;
        entry.tags = sheet.tags;
        entry.gameVersions = sheet.gameVersions;
        if (entry.gameVersions.empty()) {
            std::string newest;
            // The highest minimum among the packs is the one that meets them all: packs asking for
            // 1.20.0 and 1.21.0 give {"1.21.0"}. Packs without a minimum are passed over.
            for (const AddonCheck::Pack& pack : check.packs) {
                if (!pack.manifest.minEngineVersion.empty() &&
                    (newest.empty() || VersionBelow(newest, pack.manifest.minEngineVersion)))
                    newest = pack.manifest.minEngineVersion;
            }
            if (newest.empty())
                return Refused(name,
                               "no game versions: give game_versions in its sheet or min_engine_version in a manifest");
            entry.gameVersions = {newest};
        }
        entry.version = sheet.version.value_or(first.version);
        if (sheet.updated) {
            entry.updated = *sheet.updated;
        } else {
            // The file's modification time then also feeds the index's `generated`, so a copy of
            // the add-on with a new time changes the index although the content is the same.
            struct stat info {};
            if (::stat(addon.c_str(), &info) != 0)
                return Refused(name, std::string("its modification time cannot be read: ") + std::strerror(errno));
            entry.updated = std::chrono::sys_seconds(std::chrono::seconds(info.st_mtime));
        }
        entry.downloads = sheet.downloads;

        auto hash = platform::Sha256HexOfFile(addon);
        std::error_code sizeError;
        std::uint64_t size = fs::file_size(addon, sizeError);
        // Without a hash there is no digest either, so the test of `digest` below also guards the
        // later use of *hash.
        auto digest = hash ? platform::Sha256Digest::FromHex(*hash) : std::nullopt;
        if (!digest || sizeError)
            return Refused(name, "it cannot be read");
        std::string extension = Lower(addon.extension().string());
        entry.file = {"addons/" + entry.id + "-" + hash->substr(0, HashInName) + extension, size, *digest};
        // `bytes` stays empty and the path is given instead, so the add-on is copied from disk and
        // not held in memory.
        outputs.push_back({entry.file, {}, addon});

        std::vector<unsigned char> thumbnailSource;
        for (const std::string& shot : sheet.screenshots) {
            // Has to come before the path is built: joining an absolute path to the folder would
            // drop the folder altogether.
            if (!platform::IsPlainFileName(shot))
                return Refused(name, "the screenshot \"" + shot + "\" is not a file name beside the sheet");
            auto bytes = ReadSide(addon.parent_path() / shot);
            if (!bytes)
                return Refused(name, "the screenshot " + shot + " cannot be read: " + bytes.GetError().cause);
            if (platform::Status picture = CheckPicture(bytes.Value()); !picture)
                return Refused(name, "the screenshot " + shot + ": " + picture.GetError().cause);
            // The first screenshot becomes the thumbnail's source. It is copied because the
            // original bytes are moved into the output just below.
            if (thumbnailSource.empty())
                thumbnailSource = bytes.Value();
            auto output = FromBytes(entry.id, Lower(fs::path(shot).extension().string()), std::move(bytes).Value());
            if (!output)
                return Refused(name, "the screenshot " + shot + " cannot be hashed");
            entry.screenshots.push_back(output->entry);
            outputs.push_back(std::move(*output));
        }
        // With no screenshot listed, the first pack that has an icon supplies the picture.
        for (const AddonCheck::Pack& pack : check.packs) {
            if (thumbnailSource.empty())
                thumbnailSource = pack.icon;
        }
        if (thumbnailSource.empty())
            return Refused(name, "nothing to make a thumbnail of: list a screenshot or give a pack a pack_icon.png");
        auto thumbnail = MakeThumbnail(thumbnailSource);
        if (!thumbnail)
            return Refused(name, thumbnail.GetError().Message());
        // The suffix goes in with the id, so the url begins "images/dragons-thumb-" and is easily
        // told from a screenshot's. The extension is fixed because MakeThumbnail returns a PNG
        // whatever its source was.
        auto output = FromBytes(entry.id + "-thumb", ".png", std::move(thumbnail).Value());
        if (!output)
            return Refused(name, "its thumbnail cannot be hashed");
        entry.thumbnail = output->entry;
        outputs.push_back(std::move(*output));
        entries.emplace_back(entry);
        return {};
    }

    std::ostream& report;
    std::set<std::string> ids;
    std::vector<CatalogueEntry> entries;
    std::vector<Output> outputs;
};

// The sequence of the index already in `out`, read without its signature: only to count on from it.
std::optional<std::uint64_t> PublishedSequence(const fs::path& out)
{
    // A missing file and an index that does not parse both give nothing, and Publish then numbers
    // from the clock unless a sequence was given.
    auto read = platform::ReadWholeFile(out / "index.json", "the published index");
    if (!read)
        return std::nullopt;
    auto index = CatalogueIndex::Parse(std::string_view(reinterpret_cast<const char*>(read->data()), read->size()));
    return index ? std::optional(index->sequence) : std::nullopt;
}

platform::Status Write(const fs::path& out, const Output& output)
{
    fs::path target = out / output.entry.url;
    std::error_code error;
    // An existing folder is no error here, so this can run for each output without a test first.
    fs::create_directories(target.parent_path(), error);
    if (error)
        return platform::Error{platform::ErrorKind::Failed, "Cannot create", target.parent_path().string(),
                               error.message()};
    return output.source.empty() ? platform::WriteFileAtomically(target, output.bytes)
                                 : platform::CopyFileAtomically(output.source, target);
}

} // namespace

platform::Status Publish(const PublishOptions& options, std::ostream& report)
{
    std::error_code error;
    std::vector<fs::path> addons;
    // With `error` passed in, a folder that cannot be opened gives an end iterator and not an
    // exception: the loop is skipped and the test after it reports the cause.
    for (const auto& item : fs::directory_iterator(options.in, error)) {
        if (item.is_regular_file() && IsAddonFile(item.path()))
            addons.push_back(item.path());
    }
    if (error)
        return platform::Error{platform::ErrorKind::Failed, "Cannot read the folder", options.in.string(),
                               error.message()};
    // A directory is listed in no particular order; sorting makes the warnings, and which add-on
    // is refused first, the same from run to run.
    std::sort(addons.begin(), addons.end());

    Collector collector(report);
    for (const fs::path& addon : addons) {
        if (platform::Status added = collector.Add(addon); !added)
            return added;
    }

    CatalogueIndex index;
    std::optional<std::uint64_t> published = PublishedSequence(options.out);
    // An equal sequence is refused too: with 7 published, 8 is the lowest that may be given.
    if (options.sequence && published && *options.sequence <= *published)
        return Refused("--sequence", std::to_string(*options.sequence) + " is not above the published index's " +
                                         std::to_string(*published) + ": the app would refuse it");
    // A given sequence wins; otherwise a published 7 leads to 8, and with no readable index the
    // count starts at the current Unix time.
    index.sequence = options.sequence ? *options.sequence
                     : published      ? *published + 1
                                      : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                                                  std::chrono::system_clock::now().time_since_epoch())
                                                                  .count());
    index.addons = std::move(collector.Entries());
    // Sorted again because an id can come from the sheet and need not follow the order of the file
    // names.
    std::sort(index.addons.begin(), index.addons.end(), [](auto& a, auto& b) { return a.Id() < b.Id(); });
    // When the content last changed: the same inputs give the same index.
    for (const CatalogueEntry& entry : index.addons)
        index.generated = std::max(index.generated, entry.Updated());

    std::string json;
    // nlohmann's serializer throws on a string that is not valid UTF-8; caught here, it becomes an
    // ordinary refusal while nothing has been written yet.
    try {
        json = index.ToJson();
    } catch (const nlohmann::json::exception&) {
        return Refused("the sheets", "a text is not UTF-8");
    }
    auto readBack = CatalogueIndex::Parse(json);
    if (!readBack)
        return readBack.GetError();
    // Parsing can succeed and still warn or leave an entry out, so both the warnings and the
    // number of add-ons are compared. Either difference would mean that a reader sees less than
    // was collected.
    if (!readBack->warnings.empty() || readBack->addons.size() != index.addons.size())
        return Refused("the index", readBack->warnings.empty() ? "an entry was dropped" : readBack->warnings.front());

    // The content files go first, so a new index never names a file that is not there yet. If one
    // of these writes fails, the earlier index is still in place, and files with other names are
    // not removed.
    for (const Output& output : collector.Outputs()) {
        if (platform::Status written = Write(options.out, output); !written)
            return written;
    }
    // The gzip copy before the index, so a new index.json never stands beside an old copy of itself.
    auto compressed = GzipCopy(json);
    if (!compressed)
        return compressed.GetError();
    if (platform::Status written = platform::WriteFileAtomically(options.out / "index.json.gz", compressed.Value());
        !written)
        return written;
    if (platform::Status written = platform::WriteFileAtomically(options.out / "index.json", json); !written)
        return written;
    report << "Wrote " << (options.out / "index.json").string() << ": sequence " << index.sequence << ", "
           << index.addons.size() << " add-ons\n";
    // minisign reads the file from disk, so this has to follow the write of index.json. The
    // sequence goes into the signature's comment as well.
    if (options.secretKey) {
        if (platform::Status signedIndex =
                SignWithMinisign(*options.secretKey, options.out / "index.json",
                                 "modshelf catalogue sequence " + std::to_string(index.sequence));
            !signedIndex)
            return signedIndex;
        report << "Signed it: " << (options.out / "index.json.minisig").string() << "\n";
    }
    return {};
}
