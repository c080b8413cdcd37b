/*
 * Turns a sheet's text into an AddonSheet in two passes. The first walks the lines, skips blank
 * ones and comments, joins continuation lines and collects pairs of key and value; the second
 * matches each key to a field and converts its value. A conversion therefore sees the whole value,
 * and the line numbers kept beside the pairs let a refusal in the second pass still name its line.
 * The first problem ends the parse, so a partly filled sheet is never returned.
 */
#include "tools/publish/AddonSheet.h"

#include "app/catalogue/CatalogueTime.h"

#include <charconv>
#include <set>

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // '\r' is cut as well, so a sheet with CRLF line ends gives the same values as one with LF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "a, b,c" as {"a", "b", "c"}.
std::vector<std::string> List(std::string_view value)
{
    std::vector<std::string> items;
    size_t start = 0;
    // `<=` with the clamped `end` handles the last item, which has no comma after it. For "a, b,c"
    // (6 characters) the starts are 0, 2 and 5, then 7, which ends the loop. An empty value gives
    // an empty list.
    while (start <= value.size()) {
        size_t end = std::min(value.find(',', start), value.size());
        std::string_view item = Trimmed(value.substr(start, end - start));
        if (!item.empty())
            items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

} // namespace

platform::Result<AddonSheet> AddonSheet::Parse(std::string_view text, const std::string& name)
{
    // Each key's value with the number of the line it started on, continuation lines joined in.
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<size_t> lines;
    std::set<std::string> seen;
    size_t number = 0;
    size_t start = 0;
    auto refuse = [&name](size_t line, std::string cause) {
        return platform::Error{platform::ErrorKind::Invalid, "Refused", name + " line " + std::to_string(line),
                               std::move(cause)};
    };
    while (start < text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // Tested before the continuation rule, so an indented `#` line is a comment and not part
        // of the value above, and a blank line does not end that value.
        if (Trimmed(line).empty() || Trimmed(line).front() == '#')
            continue;
        if (line.front() == ' ' || line.front() == '\t') {
            if (values.empty())
                return refuse(number, "a continued line with no key above it");
            values.back().second += "\n" + std::string(Trimmed(line));
            continue;
        }
        // Only the first colon splits the line, so a value may hold colons itself, as a time does.
        size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return refuse(number, "not a \"key: value\" line");
        std::string key(Trimmed(line.substr(0, colon)));
        if (!seen.insert(key).second)
            return refuse(number, "the key \"" + key + "\" is given twice");
        values.emplace_back(key, std::string(Trimmed(line.substr(colon + 1))));
        // Pushed together with `values`, so lines[i] belongs to values[i]; a continuation line
        // adds to neither.
        lines.push_back(number);
    }

    AddonSheet sheet;
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& [key, value] = values[i];
        size_t dot = key.find('.');
        // "title.de" gives the field "title" and the locale "de". Without a dot substr takes the
        // whole key, and a bare "title" ends as an unknown key.
        std::string field = key.substr(0, dot);
        if (dot != std::string::npos && (field == "title" || field == "description" || field == "changes")) {
            CatalogueTexts& texts = sheet.texts[key.substr(dot + 1)];
            (field == "title" ? texts.title : field == "description" ? texts.description : texts.changes) = value;
        } else if (key == "id") {
            sheet.id = value;
        } else if (key == "author") {
            sheet.author = value;
        } else if (key == "version") {
            sheet.version = value;
        } else if (key == "updated") {
            sheet.updated = ParseCatalogueTime(value);
            if (!sheet.updated)
                return refuse(lines[i], "updated is not a UTC time such as 2024-05-01T12:00:00Z");
        } else if (key == "downloads") {
            std::uint64_t count = 0;
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), count);
            // from_chars stops at the first character that is no digit: "12k" reads as 12 with
            // `end` on the k, so `end` must reach the value's end. A number too large for 64 bits
            // sets `error`.
            if (error != std::errc() || end != value.data() + value.size() || value.empty())
                return refuse(lines[i], "downloads is not a whole number");
            sheet.downloads = count;
        } else if (key == "tags") {
            sheet.tags = List(value);
        } else if (key == "game_versions") {
            sheet.gameVersions = List(value);
        } else if (key == "screenshots") {
            sheet.screenshots = List(value);
        } else {
            return refuse(lines[i], "unknown key \"" + key + "\"");
        }
    }
    return sheet;
}
