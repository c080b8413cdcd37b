/*
 * Decides whether a url from a catalogue index may be used, and turns an allowed one into a full
 * address. An absolute https url must be a plain web address; any other is split at its slashes
 * and each segment is checked. ResolveCatalogueUrl checks nothing itself, so a url must pass
 * CatalogueUrlProblem first.
 */
#include "app/catalogue/CatalogueUrl.h"

#include "platform/net/WebAddress.h"
#include "platform/util/HexDigit.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr size_t MaxLength = 2048;
constexpr std::string_view Https = "https://";

// Takes an unsigned char because std::isalnum is undefined for the negative values a plain char
// may hold.
bool IsUnreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

bool StartsWithHttps(std::string_view url)
{
    return url.size() >= Https.size() && std::equal(Https.begin(), Https.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

// One segment of a relative url, unescaped; why it is refused, or empty.
std::string SegmentProblem(std::string_view segment)
{
    if (segment.empty())
        return "it has an empty segment";
    std::string plain;
    for (size_t i = 0; i < segment.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(segment[i]);
        if (c == '%') {
            // Both digits must lie inside the segment: in "a%2" the % is at 1, and 1 + 2 is not
            // below 3, so it is refused.
            int high = i + 2 < segment.size() ? platform::HexDigitValue(segment[i + 1]) : -1;
            int low = i + 2 < segment.size() ? platform::HexDigitValue(segment[i + 2]) : -1;
            if (high < 0 || low < 0)
                return "it has a % that is not followed by two hex digits";
            c = static_cast<unsigned char>(high * 16 + low);
            if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
                return "it has an escaped separator or control character";
            i += 2;
        } else if (!IsUnreserved(c)) {
            return std::string("it has the character '") + static_cast<char>(c) + "'";
        }
        plain += static_cast<char>(c);
    }
    // Compared after unescaping, so "%2e%2e" is refused like "..".
    if (plain == "." || plain == "..")
        return "it leaves the catalogue's folder";
    return {};
}

} // namespace

std::string CatalogueUrlProblem(std::string_view url)
{
    if (url.empty())
        return "it is empty";
    if (url.size() > MaxLength)
        return "it is longer than " + std::to_string(MaxLength) + " characters";
    if (StartsWithHttps(url)) {
        bool plain =
            std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == '\\' || c == 0x7f; });
        return plain && platform::IsWebAddress(url) ? "" : "it is not a plain https address";
    }
    // Without a slash the second find gives npos, so "data:x" is refused here too. A colon after
    // the first slash is left to SegmentProblem, which refuses the character.
    if (url.find(':') != std::string_view::npos && url.find(':') < url.find('/'))
        return "it is an address of a scheme other than https";
    if (url.front() == '/')
        return "it starts at the server's root";
    size_t start = 0;
    while (true) {
        // After a trailing slash `start` equals the size, so "files/" ends in an empty segment and
        // is refused.
        size_t end = std::min(url.find('/', start), url.size());
        std::string problem = SegmentProblem(url.substr(start, end - start));
        if (!problem.empty())
            return problem;
        if (end == url.size())
            return {};
        start = end + 1;
    }
}

std::string ResolveCatalogueUrl(std::string_view indexAddress, std::string_view url)
{
    if (StartsWithHttps(url))
        return std::string(url);
    // npos is the largest value, so min gives the first mark present, or the whole address.
    // "base/index.json?v=1" with "a.zip" gives "base/a.zip"; a slash inside the query cannot
    // mislead rfind.
    std::string_view base = indexAddress.substr(0, std::min(indexAddress.find('?'), indexAddress.find('#')));
    size_t slash = base.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : base.substr(0, slash + 1)) +
           std::string(url);
}
