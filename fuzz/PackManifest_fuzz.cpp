// Feeds arbitrary text to the reading of a pack's manifest and to the lenient pass before it. The pass leaves strict
// JSON as it is (but for a byte order mark), so being lenient never changes what a well-formed manifest says; and a
// manifest is either unusable, with a problem and nothing else, or usable with the pack's uuid in lower case.

#include "FuzzFolder.h"

#include "app/mods/LenientJson.h"
#include "app/mods/PackManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The parser takes a NUL byte for the end of the text, so what follows one is not JSON it has read.
    if (text.find('\0') == std::string_view::npos && nlohmann::json::accept(text)) {
        std::string_view unmarked = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
        Check(LenientJson::ToStrict(text) == unmarked, "strict JSON passes the lenient pass unchanged");
    }
    PackManifest pack = PackManifest::Read(text, "M");
    if (pack.problem.empty()) {
        Check(pack.uuid.size() == 36, "a usable manifest gives the pack's uuid");
        Check(std::none_of(pack.uuid.begin(), pack.uuid.end(), [](unsigned char c) { return std::isupper(c); }),
              "the uuid is in lower case");
    } else {
        Check(pack.uuid.empty() && pack.warnings.empty() && pack.dependencies.empty(),
              "an unusable manifest gives its problem only");
    }
    return 0;
}
