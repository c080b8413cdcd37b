#include "app/mods/AddonCheck.h"

#include "platform/files/UnnamedTemporaryFile.h"
#include "platform/files/WholeFile.h"
#include "platform/zip/ZipLibrary.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

using Json = nlohmann::json;

// Bounds on what is read: a manifest is a few kilobytes, a nested pack at most the whole add-on.
constexpr zip_uint64_t ManifestLimit = zip_uint64_t{1} << 20;
constexpr zip_uint64_t NestedPackLimit = zip_uint64_t{256} << 20;
// Entries are read through a buffer of this size at most.
constexpr zip_uint64_t ReadChunk = zip_uint64_t{64} << 10;
// An add-on holds packs, and a pack archive in it holds one pack: deeper nesting is not an add-on.
constexpr int NestingLimit = 1;
// Up to this size the file is read whole with one call and checked from memory: libzip opening it by path makes a
// dozen seeks and small reads, which cost a small add-on a third of its check; beyond it reading the whole file
// costs more than the central directory and manifests that libzip reads.
constexpr size_t SmallFileLimit = size_t{64} << 10;

struct Damage {
    std::string problem;
    // What stopped the check was this machine (no room for a temporary copy), not the file.
    bool unchecked = false;
};

struct PackManifest {
    std::string where;
    std::string uuid;
    std::vector<std::string> dependencies;
};

bool IsUuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool IsVersion(const Json& version)
{
    return version.is_array() && version.size() == 3 &&
           std::all_of(version.begin(), version.end(), [](const Json& part) { return part.is_number_unsigned(); });
}

// An absolute name, a drive, or a ".." part would put the entry outside the folder the archive is unpacked into.
bool LeavesFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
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
    Archive(const platform::ZipLibrary& z, zip_t* archive, std::string label) : zip(z), handle(archive), name(std::move(label)) {}
    ~Archive() { zip.Discard(handle); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_t* Handle() const { return handle; }
    // How an entry is named in a problem: with the archive it sits in when that is nested.
    std::string Place(const std::string& entry) const { return name.empty() ? entry : name + " > " + entry; }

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

    // Hands the entry's bytes to `take` as they arrive, at most `limit` of them; the damage that stops them being
    // read, or an unchecked outcome when `take` could not keep them.
    template <class Take>
    std::optional<Damage> Stream(zip_uint64_t index, zip_uint64_t limit, Take take) const
    {
        std::string entry = zip.GetName(handle, index, 0);
        zip_stat_t stat;
        if (zip.StatIndex(handle, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return Damage{Place(entry) + " cannot be read: " + zip.Strerror(handle)};
        if (stat.size > limit)
            return Damage{Place(entry) + " is larger than " + std::to_string(limit) + " bytes"};
        zip_file_t* file = zip.FopenIndex(handle, index, 0);
        if (!file)
            return Damage{Place(entry) + " cannot be read: " + zip.Strerror(handle)};
        // One byte of room more than the size, so that reading to the end is what checks the CRC.
        std::vector<unsigned char> chunk(std::min(stat.size, ReadChunk - 1) + 1);
        zip_uint64_t filled = 0;
        std::optional<Damage> damage;
        while (true) {
            zip_int64_t got = zip.Fread(file, chunk.data(), chunk.size());
            if (got < 0) {
                damage = Damage{Place(entry) + " cannot be read: " + zip.FileStrerror(file)};
                break;
            }
            if (got == 0)
                break;
            if (static_cast<zip_uint64_t>(got) > stat.size - filled) {
                damage = Damage{Place(entry) + " holds more than its recorded size"};
                break;
            }
            if (!take(chunk.data(), static_cast<size_t>(got))) {
                damage = Damage{Place(entry) + " cannot be checked: its temporary copy could not be written", true};
                break;
            }
            filled += static_cast<zip_uint64_t>(got);
        }
        zip.Fclose(file);
        if (!damage && filled != stat.size)
            damage = Damage{Place(entry) + " ends before its recorded size"};
        return damage;
    }

private:
    const platform::ZipLibrary& zip;
    zip_t* handle;
    std::string name;
};

std::optional<Damage> CheckManifest(const Archive& archive, zip_uint64_t index, const std::string& where,
                                    std::vector<PackManifest>& packs)
{
    std::vector<unsigned char> bytes;
    if (auto damage = archive.Read(index, ManifestLimit, bytes))
        return damage;
    const std::string place = archive.Place(where);
    Json manifest = Json::parse(bytes.begin(), bytes.end(), nullptr, false, true);
    if (manifest.is_discarded() || !manifest.is_object())
        return Damage{place + " is not a JSON object"};
    if (!manifest.contains("format_version"))
        return Damage{place + " has no format_version"};
    const Json* header = manifest.contains("header") ? &manifest["header"] : nullptr;
    if (!header || !header->is_object())
        return Damage{place + " has no header"};
    if (!header->contains("uuid") || !(*header)["uuid"].is_string() || !IsUuid((*header)["uuid"].get<std::string>()))
        return Damage{place + ": header.uuid is not a UUID"};
    if (!header->contains("version") || !IsVersion((*header)["version"]))
        return Damage{place + ": header.version is not three non-negative integers"};
    if (!manifest.contains("modules") || !manifest["modules"].is_array() || manifest["modules"].empty())
        return Damage{place + " has no modules"};
    PackManifest pack{place, (*header)["uuid"].get<std::string>(), {}};
    if (manifest.contains("dependencies")) {
        const Json& dependencies = manifest["dependencies"];
        if (!dependencies.is_array())
            return Damage{place + ": dependencies is not a list"};
        for (const Json& dependency : dependencies) {
            if (dependency.is_object() && dependency.contains("uuid")) {
                if (!dependency["uuid"].is_string())
                    return Damage{place + ": a dependency's uuid is not text"};
                pack.dependencies.push_back(dependency["uuid"].get<std::string>());
            }
        }
    }
    packs.push_back(std::move(pack));
    return std::nullopt;
}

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
    platform::WholeFile read = platform::ReadWholeFile(file, "the add-on", SmallFileLimit);
    if (!read.success || read.bytes.empty())
        return std::nullopt;
    return std::move(read.bytes);
}

// A nested pack archive, opened where libzip can seek in it: from `bytes` when it is small, otherwise from an
// unnamed temporary file it is inflated into, so that a large pack costs no more memory than a small one. The
// archive owns the file, which is gone once the archive is discarded.
std::optional<Damage> OpenNested(const platform::ZipLibrary& zip, const Archive& outer, zip_uint64_t index,
                                 std::vector<unsigned char>& bytes, zip_t*& opened)
{
    std::string place = outer.Place(zip.GetName(outer.Handle(), index, 0));
    zip_stat_t stat;
    bool small = zip.StatIndex(outer.Handle(), index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
                 stat.size <= SmallFileLimit;
    std::string why;
    if (small) {
        if (auto damage = outer.Read(index, NestedPackLimit, bytes))
            return damage;
        opened = OpenFromBytes(zip, bytes, why);
    } else {
        std::string cause;
        std::FILE* spool = platform::OpenUnnamedTemporaryFile(cause);
        if (!spool)
            return Damage{place + " cannot be checked: " + cause, true};
        auto damage = outer.Stream(index, NestedPackLimit, [spool](const unsigned char* data, size_t size) {
            return std::fwrite(data, 1, size, spool) == size;
        });
        if (!damage && std::fflush(spool) != 0)
            damage = Damage{place + " cannot be checked: its temporary copy could not be written", true};
        if (damage) {
            std::fclose(spool);
            return damage;
        }
        opened = OpenFromFile(zip, spool, why);
    }
    if (!opened)
        return Damage{place + " is not a zip archive: " + why};
    return std::nullopt;
}

std::optional<Damage> CheckArchive(const platform::ZipLibrary& zip, const Archive& archive, int depth,
                                   std::vector<PackManifest>& packs)
{
    zip_int64_t count = zip.GetNumEntries(archive.Handle(), 0);
    std::optional<zip_uint64_t> rootManifest;
    std::map<std::string, std::optional<zip_uint64_t>> folders;
    std::vector<zip_uint64_t> nested;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const char* raw = zip.GetName(archive.Handle(), i, 0);
        if (!raw)
            return Damage{archive.Place("entry " + std::to_string(i)) + " has no name"};
        std::string name = raw;
        if (LeavesFolder(name))
            return Damage{archive.Place("\"" + name + "\"") + " would leave the archive's folder"};
        size_t slash = name.find('/');
        if (slash == std::string::npos) {
            if (name == "manifest.json")
                rootManifest = i;
            else if (EndsWithPackExtension(name))
                nested.push_back(i);
            continue;
        }
        auto& manifest = folders[name.substr(0, slash)];
        if (name.compare(slash, std::string::npos, "/manifest.json") == 0)
            manifest = i;
    }
    if (rootManifest)
        return CheckManifest(archive, *rootManifest, "manifest.json", packs);
    if (folders.empty() && nested.empty())
        return Damage{archive.Place("the archive") + " holds no pack"};
    for (auto& [folder, manifest] : folders) {
        if (!manifest)
            return Damage{archive.Place(folder + "/") + " has no manifest.json"};
        if (auto damage = CheckManifest(archive, *manifest, folder + "/manifest.json", packs))
            return damage;
    }
    for (zip_uint64_t index : nested) {
        std::string name = zip.GetName(archive.Handle(), index, 0);
        if (depth >= NestingLimit)
            return Damage{archive.Place(name) + " is a pack archive inside a pack archive"};
        std::vector<unsigned char> bytes;
        zip_t* inner = nullptr;
        if (auto damage = OpenNested(zip, archive, index, bytes, inner))
            return damage;
        Archive innerArchive(zip, inner, archive.Place(name));
        if (auto damage = CheckArchive(zip, innerArchive, depth + 1, packs))
            return damage;
    }
    return std::nullopt;
}

std::optional<Damage> MissingDependency(const std::vector<PackManifest>& packs)
{
    std::set<std::string> present;
    for (auto& pack : packs)
        present.insert(pack.uuid);
    for (auto& pack : packs) {
        for (auto& uuid : pack.dependencies) {
            if (!present.contains(uuid) || uuid == pack.uuid)
                return Damage{pack.where + " depends on the pack " + uuid + ", which the add-on does not hold"};
        }
    }
    return std::nullopt;
}

// Checks an opened add-on, and closes it.
AddonCheck::Result CheckOpened(const platform::ZipLibrary& zip, zip_t* handle)
{
    Archive archive(zip, handle, "");
    std::vector<PackManifest> packs;
    std::optional<Damage> damage = CheckArchive(zip, archive, 0, packs);
    if (!damage)
        damage = MissingDependency(packs);
    if (damage)
        return {damage->unchecked ? AddonCheck::Outcome::Unchecked : AddonCheck::Outcome::Damaged, damage->problem};
    return {};
}

} // namespace

AddonCheck::Result AddonCheck::Check(const std::filesystem::path& file)
{
    std::string libraryError;
    const platform::ZipLibrary* zip = platform::OpenZipLibrary(&libraryError);
    if (!zip)
        return {Outcome::Unchecked, libraryError};
    std::optional<std::vector<unsigned char>> small = ReadWhenSmall(file);
    if (small) {
        std::string why;
        zip_t* handle = OpenFromBytes(*zip, *small, why);
        if (!handle)
            return {Outcome::Damaged, "not a zip archive: " + why};
        return CheckOpened(*zip, handle);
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
        return {unreadable ? Outcome::Unchecked : Outcome::Damaged,
                (unreadable ? "cannot be read: " : "not a zip archive: ") + why};
    }
    return CheckOpened(*zip, handle);
}
