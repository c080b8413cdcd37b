// Feeds arbitrary bytes to the JSON scanner the catalogue's index is read with: it takes exactly the texts a strict
// JSON reader takes (StrictJson.h), and every container it opens it closes, in order.

#include "FuzzFolder.h"
#include "StrictJson.h"

#include "platform/util/JsonScanner.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

class Nesting final : public platform::JsonEvents {
public:
    std::vector<char> open;
    bool balanced = true;

    void Null() override {}
    void Boolean(bool) override {}
    void Unsigned(std::uint64_t) override {}
    void OtherNumber(std::string_view) override {}
    void String(std::string_view) override {}
    void Key(std::string_view) override { balanced = balanced && !open.empty() && open.back() == '{'; }
    void StartObject() override { open.push_back('{'); }
    void EndObject() override { Close('{'); }
    void StartArray() override { open.push_back('['); }
    void EndArray() override { Close('['); }

private:
    void Close(char kind)
    {
        balanced = balanced && !open.empty() && open.back() == kind;
        if (!open.empty())
            open.pop_back();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Nesting events;
    bool taken = !platform::ScanJson(text, events).has_value();
    std::optional<bool> json = fuzzing::IsJson(text);
    fuzzing::Check(!json || taken == *json, "a text is taken exactly when it is JSON");
    fuzzing::Check(events.balanced && (!taken || events.open.empty()), "containers close in the order they open");
    return 0;
}
