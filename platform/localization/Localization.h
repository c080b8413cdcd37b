#pragma once

// The app's translated text: the locales listed in <assets>/localization/locales.json, in their listed order, and
// one flat key -> string table per locale and table name in <assets>/localization/<code>/<Table>.json, read on first
// use and kept. UI thread only. Bad assets never stop it: each problem is logged once as an error and the affected
// strings read as the visible "No translation found for 'KEY' in TABLE" text.

#include "platform/base/Event.h"
#include "platform/base/ThreadChecker.h"
#include "platform/localization/Locale.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Localization {
public:
    // Reads the locale list and reports table folders it does not name. Replaces whatever an earlier Load read;
    // the selection survives when its code is still listed, and is cleared (with a change event) otherwise.
    void Load(const std::filesystem::path& assetsRoot);

    const std::vector<Locale>& AvailableLocales() const;
    const std::optional<Locale>& SelectedLocale() const;
    // Empty is allowed and means every string reads as the fallback text. A locale that is not listed is refused
    // with an error and the selection stays. Selecting the current locale again changes nothing and fires nothing.
    void SetSelectedLocale(std::optional<Locale> locale);
    // Exact, case-sensitive match on the code.
    std::optional<Locale> LocaleByCode(std::string_view code) const;

    // Selects the locale that fits a POSIX locale value ("pt_BR.UTF-8"): the same language and region first, then
    // the language alone, then the first listed region of the language ("pt_PT" with only "pt-BR" listed), else
    // the first listed locale ("", "C" and languages we lack land there).
    void ChooseStartLocale(std::string_view systemLanguage);

    // The string for `key` in `table` of the selected locale, or the fallback text.
    std::string GetString(std::string_view table, std::string_view key) const;

    static std::string FallbackText(std::string_view table, std::string_view key);
    // The string for `key` in `table` of the listed locale `code`, or none, without a word in the log: for texts
    // that may be missing by design (a category the catalogue names but the tables do not) and for texts wanted
    // in a language other than the selected one.
    std::optional<std::string> FindString(std::string_view code, std::string_view table, std::string_view key) const;
    // The user's language as POSIX says to find it for messages: the first set and non-empty of LC_ALL,
    // LC_MESSAGES and LANG; empty when none is.
    static std::string SystemLanguage();

    // Fires after the selection changed, with the new selection.
    Event<const std::optional<Locale>&> OnSelectedLocaleChanged;

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    // False when the list as a whole is unusable: folders are then not reported, as every one would look unlisted.
    [[nodiscard]] bool ReadLocaleList(const std::filesystem::path& file);
    void ReportUnlistedFolders(const std::filesystem::path& folder, const std::filesystem::path& listFile) const;
    const Table& TableFor(const std::string& code, std::string_view table) const;
    static Table ReadTable(const std::string& code, const std::filesystem::path& file);

    ThreadChecker uiThread;
    std::filesystem::path localizationDir;
    std::vector<Locale> locales;
    std::optional<Locale> selected;
    // NOTE: filled by the const lookups; reading a table on first use is a cache, not a change of state.
    mutable std::map<std::string, std::map<std::string, Table, std::less<>>, std::less<>> tables;
};

} // namespace platform
