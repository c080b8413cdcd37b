/*
 * Converts between the catalogue's fixed twenty-character UTC text and a time point in whole
 * seconds. Parsing checks the separators, reads each field by its position, then checks the ranges
 * and the calendar; formatting splits the time into a date and a clock and prints both.
 */
#include "app/catalogue/CatalogueTime.h"

#include <cstdio>

namespace {

// Does not check bounds: the caller must have checked the length first. Signs and spaces are
// refused like letters.
std::optional<int> Digits(std::string_view text, size_t at, size_t count)
{
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<std::chrono::sys_seconds> ParseCatalogueTime(std::string_view text)
{
    using namespace std::chrono;
    // 2024-05-01T12:00:00Z
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    auto y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    auto h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    // Seconds stop at 59, so a leap second written as 60 is refused.
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    year_month_day date{year(*y), month(static_cast<unsigned>(*mo)), day(static_cast<unsigned>(*d))};
    // Catches what the digits alone allow, such as 2023-02-29 or month 13.
    if (!date.ok())
        return std::nullopt;
    return sys_days(date) + hours(*h) + minutes(*mi) + seconds(*s);
}

std::string FormatCatalogueTime(std::chrono::sys_seconds time)
{
    using namespace std::chrono;
    // floor rounds towards the past, so the clock part is never negative: one second before 1970
    // gives 1969-12-31 and 23:59:59.
    sys_days day = floor<days>(time);
    year_month_day date(day);
    hh_mm_ss clock(time - day);
    // Room for any value of each field, so nothing can be cut, whatever the compiler can prove.
    char text[128];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(clock.hours().count()), static_cast<long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()));
    return text;
}
