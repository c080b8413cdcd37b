#include "app/mods/AddonCheck.h"

#include "app/mods/GameModules.h"
#include "app/mods/LangFile.h"
#include "app/mods/PackManifest.h"
#include "platform/files/UnnamedTemporaryFile.h"
#include "platform/files/WholeFile.h"
#include "platform/zip/ZipLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// A manifest is a few kilobytes; nested packs are bounded by the budget alone.
constexpr zip_uint64_t ManifestLimit = zip_uint64_t{1} << 20;
constexpr zip_uint64_t NoLimit = std::numeric_limits<zip_uint64_t>::max();
// Entries are read through a buffer of this size at most.
constexpr zip_uint64_t ReadChunk = zip_uint64_t{64} << 10;
// An add-on holds packs, and a pack archive in it holds one pack: the game does not look deeper.
constexpr int NestingLimit = 1;
// Up to this size the file is read whole with one call and checked from memory: libzip opening it by path makes a
// dozen seeks and small reads, which cost a small add-on a third of its check; beyond it reading the whole file
// costs more than the central directory and manifests that libzip reads.
constexpr size_t SmallFileLimit = size_t{64} << 10;
// The file-type bits of a Unix mode, which zip keeps in the high half of an entry's external attributes.
constexpr zip_uint32_t UnixFileType = 0170000;
constexpr zip_uint32_t UnixSymbolicLink = 0120000;

struct Damage {
    std::string problem;
    // What stopped the check was this machine (no room for a temporary copy, no time left), not the file.
    bool unchecked = false;
};

// What is left of a check's budget, spent by every archive it opens.
class Allowance {
public:
    explicit Allowance(const AddonCheck::Budget& budget)
        : total(budget.bytes), left(budget.bytes), time(budget.time), deadline(Clock::now() + budget.time)
    {}

    // Says when `size` inflated bytes, up to the entry at `place`, are more than there are left.
    std::optional<Damage> Afford(const std::string& place, zip_uint64_t size) const
    {
        if (size > left)
            return Damage{place + ": the add-on's packs inflate to more than " + std::to_string(total) + " bytes"};
        return std::nullopt;
    }

    std::optional<Damage> Spend(const std::string& place, zip_uint64_t size)
    {
        auto over = Afford(place, size);
        if (!over)
            left -= size;
        return over;
    }

    std::optional<Damage> Overdue(const std::string& place) const
    {
        if (Clock::now() < deadline)
            return std::nullopt;
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time).count();
        return Damage{place + " cannot be checked: the check took more than " + std::to_string(seconds) + " seconds",
                      true};
    }

private:
    std::uint64_t total;
    std::uint64_t left;
    Clock::duration time;
    Clock::time_point deadline;
};

// Zips made on Windows may separate names with `\`, and the game imports them: both separators count.
std::string WithSlashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

// An absolute name, a drive, or a ".." part would put the entry outside the folder the archive is unpacked into.
bool LeavesFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || (name.size() > 1 && name[1] == ':'))
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool EndsWithPackExtension(const std::string& name)
{
    constexpr std::string_view extension = ".mcpack";
    if (name.size() <= extension.size())
        return false;
    std::string tail = name.substr(name.size() - extension.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == extension;
}

class Archive {
public:
    Archive(const platform::ZipLibrary& z, zip_t* archive, std::string label, Allowance& budget)
        : zip(z), handle(archive), name(std::move(label)), allowance(budget)
    {}
    ~Archive() { zip.Discard(handle); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_t* Handle() const { return handle; }
    // How an entry is named in a problem: with the archive it sits in when that is nested.
    std::string Place(const std::string& entry) const { return name.empty() ? entry : name + " > " + entry; }

    // A link unpacked could point anywhere, and the game cannot use one.
    bool IsSymbolicLink(zip_uint64_t index) const
    {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        return zip.FileGetExternalAttributes(handle, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX &&
               ((attributes >> 16) & UnixFileType) == UnixSymbolicLink;
    }

    // The entry's bytes, at most `limit` of them, or the damage that stops them being read.
    std::optional<Damage> Read(zip_uint64_t index, zip_uint64_t limit, std::vector<unsigned char>& bytes) const
    {
        bytes.clear();
        // The vector grows with the data that arrives, not with the size the directory claims, which costs nothing
        // to forge: a few kilobytes must not be able to claim the whole limit's memory.
        return Stream(index, limit, [&bytes](const unsigned char* data, size_t size) {
            bytes.insert(bytes.end(), data, data + size);
            return true;
        });
    }

    // Hands the entry's bytes to `take` as they arrive, at most `limit` of them and no more than the budget has
    // left; the damage that stops them being read, or an unchecked outcome when `take` could not keep them or the
    // time ran out.
    template <class Take>
    std::optional<Damage> Stream(zip_uint64_t index, zip_uint64_t limit, Take take) const
    {
        std::string entry = Place(zip.GetName(handle, index, 0));
        zip_stat_t stat;
        if (zip.StatIndex(handle, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return Damage{entry + " cannot be read: " + zip.Strerror(handle)};
        if (stat.size > limit)
            return Damage{entry + " is larger than " + std::to_string(limit) + " bytes"};
        // The size is taken before a byte is inflated, and more data than it is refused below, so a forged size
        // cannot spend more than the budget either.
        if (auto over = allowance.Spend(entry, stat.size))
            return over;
        zip_file_t* file = zip.FopenIndex(handle, index, 0);
        if (!file)
            return Damage{entry + " cannot be read: " + zip.Strerror(handle)};
        // One byte of room more than the size, so that reading to the end is what checks the CRC.
        std::vector<unsigned char> chunk(std::min(stat.size, ReadChunk - 1) + 1);
        zip_uint64_t filled = 0;
        std::optional<Damage> damage;
        while (true) {
            if ((damage = allowance.Overdue(entry)))
                break;
            zip_int64_t got = zip.Fread(file, chunk.data(), chunk.size());
            if (got < 0) {
                damage = Damage{entry + " cannot be read: " + zip.FileStrerror(file)};
                break;
            }
            if (got == 0)
                break;
            if (static_cast<zip_uint64_t>(got) > stat.size - filled) {
                damage = Damage{entry + " holds more than its recorded size"};
                break;
            }
            if (!take(chunk.data(), static_cast<size_t>(got))) {
                damage = Damage{entry + " cannot be checked: its temporary copy could not be written", true};
                break;
            }
            filled += static_cast<zip_uint64_t>(got);
        }
        zip.Fclose(file);
        if (!damage && filled != stat.size)
            damage = Damage{entry + " ends before its recorded size"};
        return damage;
    }

private:
    const platform::ZipLibrary& zip;
    zip_t* handle;
    std::string name;
    Allowance& allowance;
};

// An archive over bytes that outlive it; null with `why` when they are not one.
zip_t* OpenFromBytes(const platform::ZipLibrary& zip, const std::vector<unsigned char>& bytes, std::string& why)
{
    zip_error_t error;
    zip.ErrorInit(&error);
    zip_source_t* source = zip.SourceBufferCreate(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip.OpenFromSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        why = zip.ErrorStrerror(&error);
        if (source)
            zip.SourceFree(source);
    }
    zip.ErrorFini(&error);
    return archive;
}

// An archive over an open file, which it then owns; null with `why` when it is not one, the file closed.
zip_t* OpenFromFile(const platform::ZipLibrary& zip, std::FILE* file, std::string& why)
{
    zip_error_t error;
    zip.ErrorInit(&error);
    zip_source_t* source = zip.SourceFilepCreate(file, 0, -1, &error);
    zip_t* archive = source ? zip.OpenFromSource(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        why = zip.ErrorStrerror(&error);
        if (source)
            zip.SourceFree(source);
        else
            std::fclose(file);
    }
    zip.ErrorFini(&error);
    return archive;
}

// The whole file, read with one call, when it is not empty and at most SmallFileLimit bytes; nullopt otherwise, or
// when it cannot be read so, which leaves opening it by path to say why.
std::optional<std::vector<unsigned char>> ReadWhenSmall(const std::filesystem::path& file)
{
    auto read = platform::ReadWholeFile(file, "the add-on", SmallFileLimit);
    if (!read || read->empty())
        return std::nullopt;
    return std::move(read).Value();
}

// A nested pack archive, opened where libzip can seek in it: from `bytes` when it is small, otherwise from an
// unnamed temporary file it is inflated into, so that a large pack costs no more memory than a small one. The
// archive owns the file, which is gone once the archive is discarded. `opened` stays null, with `why`, when the
// entry could be read but is not a zip archive.
std::optional<Damage> OpenNested(const platform::ZipLibrary& zip, const Archive& outer, zip_uint64_t index,
                                 const std::string& place, std::vector<unsigned char>& bytes, zip_t*& opened,
                                 std::string& why)
{
    zip_stat_t stat;
    bool small = zip.StatIndex(outer.Handle(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
                 stat.size <= SmallFileLimit;
    if (small) {
        if (auto damage = outer.Read(index, SmallFileLimit, bytes))
            return damage;
        opened = OpenFromBytes(zip, bytes, why);
        return std::nullopt;
    }
    std::string cause;
    std::FILE* spool = platform::OpenUnnamedTemporaryFile(cause);
    if (!spool)
        return Damage{place + " cannot be checked: " + cause, true};
    auto damage = outer.Stream(index, NoLimit, [spool](const unsigned char* data, size_t size) {
        return std::fwrite(data, 1, size, spool) == size;
    });
    if (!damage && std::fflush(spool) != 0)
        damage = Damage{place + " cannot be checked: its temporary copy could not be written", true};
    if (damage) {
        std::fclose(spool);
        return damage;
    }
    opened = OpenFromFile(zip, spool, why);
    return std::nullopt;
}

using FoundPack = AddonCheck::Pack;

// A pack icon is a small picture and a language file a few kilobytes; a larger one is left out with a warning.
constexpr zip_uint64_t IconLimit = zip_uint64_t{1} << 20;
constexpr zip_uint64_t LangLimit = zip_uint64_t{1} << 20;
// The language whose texts a manifest's name and description are read in; the others are kept beside it.
constexpr std::string_view English = "en_US";

// What the check reads of one pack: its manifest and, when details are read, its icon and language files.
struct PackEntries {
    std::optional<zip_uint64_t> manifest;
    std::optional<zip_uint64_t> icon;
    // texts/LANGUAGE.lang by its language.
    std::map<std::string, zip_uint64_t> texts;
};

// Walks an add-on and the pack archives nested in it, collecting their packs and the warnings about them.
class Walk {
public:
    Walk(const platform::ZipLibrary& z, Allowance& budget, AddonCheck::Details d)
        : zip(z), allowance(budget), details(d)
    {}

    std::vector<FoundPack>& Packs() { return packs; }
    std::vector<std::string>& Warnings() { return warnings; }

    std::optional<Damage> CheckArchive(const Archive& archive, int depth)
    {
        zip_int64_t count = zip.GetNumEntries(archive.Handle(), 0);
        PackEntries root;
        std::map<std::string, PackEntries> folders;
        std::vector<zip_uint64_t> nested;
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            const char* raw = zip.GetName(archive.Handle(), i, 0);
            if (!raw)
                return Damage{archive.Place("entry " + std::to_string(i)) + " has no name"};
            std::string name = WithSlashes(raw);
            if (LeavesFolder(name))
                return Damage{archive.Place("\"" + std::string(raw) + "\"") + " would leave the archive's folder"};
            if (archive.IsSymbolicLink(i))
                return Damage{archive.Place("\"" + std::string(raw) + "\"") + " is a symbolic link"};
            Record(root, name, i);
            size_t slash = name.find('/');
            if (slash == std::string::npos) {
                if (EndsWithPackExtension(name))
                    nested.push_back(i);
                continue;
            }
            Record(folders[name.substr(0, slash)], std::string_view(name).substr(slash + 1), i);
        }
        // A manifest at the root makes the archive one pack, whose folders are its content.
        if (root.manifest)
            return CheckManifest(archive, root, "");
        for (auto& [folder, entries] : folders) {
            if (!entries.manifest)
                warnings.push_back(archive.Place(folder + "/") + " has no manifest.json");
            else if (auto damage = CheckManifest(archive, entries, folder + "/"))
                return damage;
        }
        if (depth < NestingLimit) {
            if (auto over = AffordNested(archive, nested))
                return over;
        }
        for (zip_uint64_t index : nested) {
            if (depth >= NestingLimit)
                warnings.push_back(archive.Place(zip.GetName(archive.Handle(), index, 0)) +
                                   " is a pack archive inside a pack archive");
            else if (auto damage = CheckNested(archive, index, depth))
                return damage;
        }
        return std::nullopt;
    }

private:
    // Notes entry `index` when it is one the check reads of the pack whose folder its `name` is relative to.
    void Record(PackEntries& pack, std::string_view name, zip_uint64_t index) const
    {
        constexpr std::string_view texts = "texts/", lang = ".lang";
        if (name == "manifest.json")
            pack.manifest = index;
        else if (details == AddonCheck::Details::Skip)
            return;
        else if (name == "pack_icon.png")
            pack.icon = index;
        else if (name.starts_with(texts) && name.ends_with(lang) && name.size() > texts.size() + lang.size() &&
                 name.find('/', texts.size()) == std::string_view::npos)
            pack.texts[std::string(name.substr(texts.size(), name.size() - texts.size() - lang.size()))] = index;
    }

    // Refuses before a byte is inflated when the sizes the directory records are already more than the budget has
    // left: forty packs of 250 MB cost a look at the directory, not a gigabyte of temporary file. A size recorded
    // too small is caught as the pack is read.
    std::optional<Damage> AffordNested(const Archive& archive, const std::vector<zip_uint64_t>& nested) const
    {
        zip_uint64_t planned = 0;
        for (zip_uint64_t index : nested) {
            zip_stat_t stat;
            if (zip.StatIndex(archive.Handle(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
                continue;
            planned = stat.size > NoLimit - planned ? NoLimit : planned + stat.size;
            if (auto over = allowance.Afford(archive.Place(zip.GetName(archive.Handle(), index, 0)), planned))
                return over;
        }
        return std::nullopt;
    }

    // `folder` is where the pack's entries are named from: "" for the archive's root, else "Dragons_BP/".
    std::optional<Damage> CheckManifest(const Archive& archive, const PackEntries& entries, const std::string& folder)
    {
        std::vector<unsigned char> bytes;
        if (auto damage = archive.Read(*entries.manifest, ManifestLimit, bytes))
            return damage;
        const std::string place = archive.Place(folder + "manifest.json");
        PackManifest manifest =
            PackManifest::Read(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), place);
        if (!manifest.problem.empty())
            return Damage{manifest.problem};
        warnings.insert(warnings.end(), manifest.warnings.begin(), manifest.warnings.end());
        packs.push_back({place, std::move(manifest), {}, {}});
        if (details == AddonCheck::Details::Read) {
            // The game shows a pack without its icon or its texts: a problem with them is theirs, not the file's.
            if (entries.icon && !ReadDetail(archive, *entries.icon, IconLimit, packs.back().icon))
                packs.back().icon.clear();
            ReadTexts(archive, entries, folder, packs.back());
        }
        return std::nullopt;
    }

    // Reads an entry the game can do without, warning when it cannot be read.
    bool ReadDetail(const Archive& archive, zip_uint64_t index, zip_uint64_t limit, std::vector<unsigned char>& bytes)
    {
        auto damage = archive.Read(index, limit, bytes);
        if (damage)
            warnings.push_back(damage->problem);
        return !damage;
    }

    // The header's name and description in each language the pack has a file of: English in the manifest, as the
    // publisher's default, the others beside it.
    void ReadTexts(const Archive& archive, const PackEntries& entries, const std::string& folder, FoundPack& pack)
    {
        std::string& name = pack.manifest.name;
        std::string& description = pack.manifest.description;
        std::set<std::string, std::less<>> keys;
        for (const std::string* text : {&name, &description}) {
            if (!text->empty())
                keys.insert(*text);
        }
        if (keys.empty())
            return;
        auto given = [](const LangFile::Values& values, const std::string& key) {
            auto found = values.find(key);
            return found == values.end() ? std::optional<std::string>() : found->second;
        };
        std::optional<LangFile::Values> english;
        std::vector<unsigned char> bytes;
        for (auto& [language, index] : entries.texts) {
            if (!ReadDetail(archive, index, LangLimit, bytes))
                continue;
            auto values =
                LangFile::Find(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), keys);
            if (!values) {
                warnings.push_back(archive.Place(folder + "texts/" + language + ".lang") + ", " +
                                   values.GetError().where + ": " + values.GetError().cause);
            } else if (language == English) {
                english = std::move(values).Value();
            } else {
                AddonCheck::Texts texts{given(values.Value(), name).value_or(""),
                                        given(values.Value(), description).value_or("")};
                if (!texts.name.empty() || !texts.description.empty())
                    pack.texts[language] = std::move(texts);
            }
        }
        for (auto [text, field] : {std::pair{&name, "name"}, std::pair{&description, "description"}}) {
            if (auto shown = english ? given(*english, *text) : std::nullopt)
                *text = std::move(*shown);
            else if (LangFile::LooksLikeKey(*text))
                warnings.push_back(pack.where + ": header." + field + " \"" + *text + "\" has no text in " +
                                   archive.Place(folder + "texts/" + std::string(English) + ".lang"));
        }
    }

    std::optional<Damage> CheckNested(const Archive& outer, zip_uint64_t index, int depth)
    {
        std::string place = outer.Place(zip.GetName(outer.Handle(), index, 0));
        // Declared before the archive over them, which must be discarded first.
        std::vector<unsigned char> bytes;
        zip_t* opened = nullptr;
        std::string why;
        if (auto damage = OpenNested(zip, outer, index, place, bytes, opened, why))
            return damage;
        if (!opened) {
            warnings.push_back(place + " is not a zip archive: " + why);
            return std::nullopt;
        }
        Archive inner(zip, opened, place, allowance);
        size_t before = packs.size();
        if (auto damage = CheckArchive(inner, depth + 1))
            return damage;
        if (packs.size() == before)
            warnings.push_back(place + " holds no pack");
        return std::nullopt;
    }

    const platform::ZipLibrary& zip;
    Allowance& allowance;
    AddonCheck::Details details;
    std::vector<FoundPack> packs;
    std::vector<std::string> warnings;
};

// What the packs need from outside the file and the game: for each, the name the dependency gives, else its uuid.
std::vector<std::string> MissingDependencies(const std::vector<FoundPack>& packs, std::vector<std::string>& warnings)
{
    std::set<std::string> present;
    for (auto& pack : packs)
        present.insert(pack.manifest.uuid);
    std::vector<std::string> missing;
    for (auto& pack : packs) {
        for (auto& dependency : pack.manifest.dependencies) {
            if (dependency.uuid == pack.manifest.uuid) {
                warnings.push_back(pack.where + " depends on itself");
                continue;
            }
            bool held = !dependency.uuid.empty() &&
                        (present.contains(dependency.uuid) || GameModules::HasUuid(dependency.uuid));
            if (held || GameModules::HasName(dependency.moduleName))
                continue;
            std::string what = dependency.moduleName.empty() ? dependency.uuid : dependency.moduleName;
            if (std::find(missing.begin(), missing.end(), what) == missing.end())
                missing.push_back(std::move(what));
        }
    }
    return missing;
}

platform::Error Refusal(const std::filesystem::path& file, platform::ErrorKind kind, std::string problem)
{
    return {kind, "", file.string(), std::move(problem)};
}

// Checks an opened add-on, and closes it.
platform::Result<AddonCheck::Findings> CheckOpened(const platform::ZipLibrary& zip, zip_t* handle,
                                                   const std::filesystem::path& file, const AddonCheck::Budget& budget,
                                                   AddonCheck::Details details)
{
    Allowance allowance(budget);
    Archive archive(zip, handle, "", allowance);
    Walk walk(zip, allowance, details);
    std::optional<Damage> damage = walk.CheckArchive(archive, 0);
    // Every warning before a pack is found says why a place held none; the first names the likeliest cause.
    if (!damage && walk.Packs().empty())
        damage = Damage{"the archive holds no pack" + (walk.Warnings().empty() ? "" : ": " + walk.Warnings().front())};
    if (damage)
        return Refusal(file, damage->unchecked ? AddonCheck::Unchecked : AddonCheck::Damaged, damage->problem);
    AddonCheck::Findings findings;
    findings.missingDependencies = MissingDependencies(walk.Packs(), walk.Warnings());
    findings.packs = std::move(walk.Packs());
    findings.warnings = std::move(walk.Warnings());
    return findings;
}

} // namespace

platform::Result<AddonCheck::Findings> AddonCheck::Check(const std::filesystem::path& file)
{
    return Check(file, Budget{});
}

platform::Result<AddonCheck::Findings> AddonCheck::Check(const std::filesystem::path& file, const Budget& budget,
                                                         Details details)
{
    std::string libraryError;
    const platform::ZipLibrary* zip = platform::OpenZipLibrary(&libraryError);
    if (!zip)
        return Refusal(file, Unchecked, libraryError);
    std::optional<std::vector<unsigned char>> small = ReadWhenSmall(file);
    if (small) {
        std::string why;
        zip_t* handle = OpenFromBytes(*zip, *small, why);
        if (!handle)
            return Refusal(file, Damaged, "not a zip archive: " + why);
        return CheckOpened(*zip, handle, file, budget, details);
    }
    int code = 0;
    zip_t* handle = zip->Open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!handle) {
        zip_error_t error;
        zip->ErrorInitWithCode(&error, code);
        std::string why = zip->ErrorStrerror(&error);
        zip->ErrorFini(&error);
        // A file that cannot be opened or memory that runs out say nothing about the file's content.
        bool unreadable = code == ZIP_ER_OPEN || code == ZIP_ER_MEMORY || code == ZIP_ER_READ;
        return Refusal(file, unreadable ? Unchecked : Damaged,
                       (unreadable ? "cannot be read: " : "not a zip archive: ") + why);
    }
    return CheckOpened(*zip, handle, file, budget, details);
}
