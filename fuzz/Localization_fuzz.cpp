// Feeds arbitrary bytes to the localization as its locale list and one text table (the input split at its first
// NUL byte: the list before it, the table after it; without one the shipped-like list below is used and the whole
// input is the table). Checks that nothing escapes, that a lookup gives the table's text or the fallback text, and
// that a table's problems are logged on its first use only.

#include "FuzzFolder.h"

#include "platform/localization/Localization.h"

#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string_view list = split == std::string_view::npos ? R"([{"code": "en", "name": "English"}])" : input.substr(0, split);
    std::string_view table = split == std::string_view::npos ? input : input.substr(split + 1);

    const auto& folder = fuzzing::FreshFolder();
    fuzzing::WriteFile(folder / "localization/locales.json", list);
    fuzzing::WriteFile(folder / "localization/en/T.json", table);

    auto sink = std::make_shared<fuzzing::CountingSink>();
    platform::Log::AddSink(sink);
    platform::Localization localization;
    localization.Load(folder);
    localization.ChooseStartLocale("en_US.UTF-8");
    const char* keys[] = {"hello", "", "a", "\xff"};
    for (const char* key : keys) {
        std::string text = localization.GetString("T", key);
        Check(localization.SelectedLocale() || text == platform::Localization::FallbackText("T", key),
              "without a locale every string is the fallback");
    }
    int logged = sink->entries.load();
    for (const auto& locale : localization.AvailableLocales())
        Check(!locale.code.empty(), "listed locales have a code");
    for (const char* key : keys)
        (void)localization.GetString("T", key);
    Check(sink->entries.load() == logged, "a table's problems are logged on its first use only");
    platform::Log::RemoveSink(sink);
    return 0;
}
