// Feeds arbitrary bytes to the localization as its locale list and one text table (the input split at its first
// NUL byte: the list before it, the table after it; without one the shipped-like list below is used and the whole
// input is the table). Checks that nothing escapes, that a lookup gives the table's text when the table is an object
// and the key's value a string and the fallback text otherwise, and that a table's problems are logged on its first
// use only.

#include "FuzzFolder.h"

#include "platform/localization/Localization.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    using platform::Localization;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view list =
        split == std::string_view::npos ? R"([{"code": "en", "name": "English"}])" : input.substr(0, split);
    std::string_view table = split == std::string_view::npos ? input : input.substr(split + 1);

    const auto& folder = fuzzing::FreshFolder();
    fuzzing::WriteFile(folder / "localization/locales.json", list);
    fuzzing::WriteFile(folder / "localization/en/T.json", table);

    // The keys the table holds, beside a few it may not, and what each should read as with "en" selected.
    const auto parsed = nlohmann::json::parse(table, nullptr, false);
    std::vector<std::string> keys = {"hello", "", "a", "\xff"};
    if (parsed.is_object()) {
        for (const auto& [key, value] : parsed.items())
            keys.push_back(key);
    }
    auto expected = [&parsed](const std::string& key) {
        auto found = parsed.is_object() ? parsed.find(key) : parsed.end();
        if (found != parsed.end() && found->is_string())
            return found->get<std::string>();
        return Localization::FallbackText("T", key);
    };

    auto sink = std::make_shared<fuzzing::CountingSink>();
    platform::Log::AddSink(sink);
    Localization localization;
    localization.Load(folder);
    localization.ChooseStartLocale("en_US.UTF-8");
    const auto& selected = localization.SelectedLocale();
    for (const std::string& key : keys) {
        std::string text = localization.GetString("T", key);
        Check(selected || text == Localization::FallbackText("T", key),
              "without a locale every string is the fallback");
        Check(!selected || selected->code != "en" || text == expected(key),
              "a string value of the table reads as it is, and any other key as the fallback");
    }
    int logged = sink->entries.load();
    for (const auto& locale : localization.AvailableLocales())
        Check(!locale.code.empty(), "listed locales have a code");
    for (const std::string& key : keys)
        (void)localization.GetString("T", key);
    Check(sink->entries.load() == logged, "a table's problems are logged on its first use only");
    platform::Log::RemoveSink(sink);
    return 0;
}
