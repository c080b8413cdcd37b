#pragma once

// CatalogueIndex::Parse's reader: takes index.json's values as nlohmann-json's parser meets them (its SAX
// interface) and builds the entries one at a time, checking each field where it stands, so no document tree is
// ever built. It keeps the path of open objects and arrays to name a field it refuses, skips unknown fields with
// all they hold, and refuses a list the moment it passes its limit. One reader reads one text, on one thread.

#include "app/catalogue/CatalogueIndex.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <optional>
#include <span>
#include <unordered_set>

class CatalogueIndexReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    // The index in `bytes`, or the Error naming why it is refused.
    [[nodiscard]] static platform::Result<CatalogueIndex> Read(std::string_view bytes, const CatalogueLimits& limits);
    // The same from a stream read once, front to back; a refusal is the first one met, not checked against the
    // format first (that needs a second reading).
    [[nodiscard]] static platform::Result<CatalogueIndex> Read(std::istream& text, const CatalogueLimits& limits);

    bool null() override;
    bool boolean(bool value) override;
    bool number_integer(number_integer_t value) override;
    bool number_unsigned(number_unsigned_t value) override;
    bool number_float(number_float_t value, const string_t& text) override;
    bool string(string_t& value) override;
    bool binary(binary_t& value) override;
    bool start_object(std::size_t size) override;
    bool key(string_t& name) override;
    bool end_object() override;
    bool start_array(std::size_t size) override;
    bool end_array() override;
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override;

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
    struct Key {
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
    CatalogueIndexReader(const CatalogueLimits& limits, std::span<const Key> rootKeys);

    // `text` as nlohmann-json's parser takes it: the bytes, or a stream.
    template <typename Input>
    platform::Result<CatalogueIndex> Run(Input&& text);
    // The value that comes now: the field it is (Skip inside an unknown one) and its key or item number.
    Frame Next();
    // A value that is not of the type its field takes refuses the index; one of an unknown field is skipped.
    bool Other(const Frame& value) const;
    void Open(Frame value);
    void Close();
    std::span<const Key> Keys(Field object) const;
    // The path of the open containers, then `value`'s step: "addons[3].file.sha256".
    std::string Where(const Frame* value = nullptr) const;
    std::string Text(const std::string& value, const Frame& at, size_t max, bool nonEmpty) const;
    std::chrono::sys_seconds Time(const std::string& value, const Frame& at) const;
    [[noreturn]] void Refuse(std::string where, std::string cause) const;

    const CatalogueLimits& limits;
    std::span<const Key> rootKeys;
    std::vector<Frame> frames;
    // Open containers inside an unknown field.
    size_t skipped = 0;
    // The key just read, for the value that follows it.
    Field pendingField = Field::Skip;
    std::string_view pendingKey;

    CatalogueIndex index;
    CatalogueEntry entry;
    CatalogueTexts* texts = nullptr;
    CatalogueFile* file = nullptr;
    // Why the entry being read will be dropped, once every other field of it has been checked.
    std::optional<std::string> dropped;
    std::unordered_set<std::string> ids;
    std::optional<size_t> errorByte;
};
