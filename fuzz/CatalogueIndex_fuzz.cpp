// Feeds arbitrary bytes to the reader of the online catalogue's index, which takes them from any server: it never
// crashes, what it takes (or refuses as not JSON) a strict JSON reader takes (refuses) too, and an index it accepts
// is written back as one that reads again to the same bytes.

#include "FuzzFolder.h"
#include "StrictJson.h"

#include "app/catalogue/CatalogueIndex.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::Result<CatalogueIndex> index = CatalogueIndex::Parse(text);
    std::optional<bool> json = fuzzing::IsJson(text);
    if (!index) {
        // A field refused before the text stops being JSON is named instead, so only one way holds.
        bool notJson = index.GetError().Message().find("it is not JSON") != std::string::npos;
        fuzzing::Check(!notJson || json != true, "a text refused as not JSON is not JSON");
        return 0;
    }
    fuzzing::Check(json != false, "an accepted index is JSON");
    std::string written = index->ToJson();
    platform::Result<CatalogueIndex> again = CatalogueIndex::Parse(written);
    fuzzing::Check(again && again->ToJson() == written, "an accepted index reads back as written");
    return 0;
}
