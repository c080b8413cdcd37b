#pragma once

// CatalogueIndex::Parse's reader: takes index.json's values as platform::ScanJson meets them, in one pass, and
// builds the entries one at a time, checking each field where it stands, so no document tree is ever built: an
// entry's fields are gathered in a CatalogueEntryParts and packed into the compact entry once it is whole. It keeps
// the path of open objects and arrays to name a field it refuses, skips unknown fields with all they hold, and
// refuses a list the moment it passes its limit. One reader reads one text, on one thread.

#include "app/catalogue/CatalogueIndex.h"

#include "platform/util/JsonScanner.h"

#include <optional>
#include <span>
#include <unordered_set>

class CatalogueIndexReader final : public platform::JsonEvents {
public:
    // The index in `bytes`, or the Error naming why it is refused.
    [[nodiscard]] static platform::Result<CatalogueIndex> Read(std::string_view bytes, const CatalogueLimits& limits,
                                                               const CatalogueIndex::Passed& passed = {});

    void Null() override;
    void Boolean(bool value) override;
    void Unsigned(std::uint64_t value) override;
    void OtherNumber(std::string_view text) override;
    void String(std::string_view value) override;
    void Key(std::string_view name) override;
    void StartObject() override;
    void EndObject() override;
    void StartArray() override;
    void EndArray() override;
    void Passed(std::size_t offset) override;

    // What a key or a list item names, Skip for what the format does not know; the tables of known keys name them.
    enum class Field : std::uint8_t {
        Skip,
        Root,
        Format,
        Sequence,
        Generated,
        Addons,
        Entry,
        Id,
        Texts,
        Locale,
        Title,
        Description,
        Changes,
        GameVersions,
        GameVersion,
        Tags,
        Tag,
        Author,
        Version,
        Updated,
        Downloads,
        File,
        Thumbnail,
        Screenshots,
        Screenshot,
        Url,
        Size,
        Sha256,
    };
    struct KnownKey {
        std::string_view name;
        Field field;
        bool required;
    };

private:
    // An open object or array, or a value being read: what it is, and the key or item number it stands at.
    struct Frame {
        Frame() = default;
        explicit Frame(Field f, std::string_view k = {}) : field(f), key(k) {}
        Frame(Field f, size_t i) : field(f), item(i) {}

        Field field = Field::Skip;
        std::string_view key;
        std::optional<size_t> item;
        // Items so far, of an array; bits of the Keys() met, of an object.
        size_t items = 0;
        std::uint32_t met = 0;
    };

    // The top level as a whole (`rootKeys` all of its fields), or only its format.
    CatalogueIndexReader(const CatalogueLimits& limits, std::span<const KnownKey> rootKeys,
                         const CatalogueIndex::Passed& passed = {});

    platform::Result<CatalogueIndex> Run(std::string_view bytes);
    // The value that comes now: the field it is (Skip inside an unknown one) and its key or item number.
    Frame Next();
    // A value that is not of the type its field takes refuses the index; one of an unknown field is skipped.
    void Other(const Frame& value) const;
    void Open(Frame value);
    void Close();
    std::span<const KnownKey> Keys(Field object) const;
    // The path of the open containers, then `value`'s step: "addons[3].file.sha256".
    std::string Where(const Frame* value = nullptr) const;
    std::string Text(std::string_view value, const Frame& at, size_t max, bool nonEmpty) const;
    std::chrono::sys_seconds Time(std::string_view value, const Frame& at) const;
    [[noreturn]] void Refuse(std::string where, std::string cause) const;

    const CatalogueLimits& limits;
    std::span<const KnownKey> rootKeys;
    const CatalogueIndex::Passed& passed;
    // The offset `passed` was last told.
    size_t told = 0;
    std::vector<Frame> frames;
    // Open containers inside an unknown field.
    size_t skipped = 0;
    // The key just read, for the value that follows it.
    Field pendingField = Field::Skip;
    std::string_view pendingKey;

    CatalogueIndex index;
    CatalogueEntryParts entry;
    CatalogueTexts* texts = nullptr;
    CatalogueFile* file = nullptr;
    // Why the entry being read will be dropped, once every other field of it has been checked.
    std::optional<std::string> dropped;
    // Views of the ids in the entries kept, whose buffers stay put as the list grows.
    std::unordered_set<std::string_view> ids;
};
