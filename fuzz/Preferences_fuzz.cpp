// Feeds arbitrary bytes to the preferences store as its file, and checks what it promises: nothing escapes, a bad
// file is set aside whole, and whatever the store then writes reads back without a single error and with the same
// values, unknown keys included.

#include "FuzzFolder.h"

#include "platform/prefs/PreferencesStore.h"

#include <cstdint>
#include <memory>

namespace {

using platform::PreferencesStore;

struct Reading {
    bool hasLocale;
    std::string locale;
    bool hasSound;
    float sound;
    std::string extra;
};

Reading Read(const PreferencesStore& store)
{
    return {store.HasKey("locale"), store.GetString("locale"), store.HasKey("soundLv"), store.GetFloat("soundLv"),
            store.GetString("extra")};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzzing::Check;
    const auto& folder = fuzzing::FreshFolder();
    const auto file = folder / "prefs.json";
    fuzzing::WriteFile(file, {reinterpret_cast<const char*>(data), size});

    auto sink = std::make_shared<fuzzing::CountingSink>();
    platform::Log::AddSink(sink);
    Reading before;
    {
        PreferencesStore store(file);
        store.DropUnusable("soundLv", PreferencesStore::ValueType::Float);
        store.DropUnusable("locale", PreferencesStore::ValueType::String);
        Check(!store.HasKey("soundLv") || store.GetString("soundLv", "-") == "-", "soundLv is a float or absent");
        store.SetString("written", "by the fuzzer");
        store.Flush();
        Check(!store.HasUnsavedChanges(), "a flush into a usable folder succeeds");
        before = Read(store);
    }
    int errorsOfTheInput = sink->errors.load();
    Check(errorsOfTheInput <= 1, "a bad file is reported once");

    PreferencesStore again(file);
    Reading after = Read(again);
    Check(sink->errors.load() == errorsOfTheInput, "what the store writes reads back without an error");
    Check(again.GetString("written") == "by the fuzzer", "a written value reads back");
    Check(before.hasLocale == after.hasLocale && before.locale == after.locale, "the locale reads back the same");
    Check(before.hasSound == after.hasSound && before.sound == after.sound, "the sound level reads back the same");
    Check(before.extra == after.extra, "other keys read back the same");
    platform::Log::RemoveSink(sink);
    return 0;
}
