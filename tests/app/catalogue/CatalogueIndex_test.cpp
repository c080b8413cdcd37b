/*
 * Parses catalogue index texts, mostly made by breaking one spot of a valid JSON document, and
 * checks the entries, errors and warnings that come out. Two kinds of fault are kept apart: a
 * missing or malformed field refuses the whole index and names the place, while a well-formed
 * string that is no acceptable URL drops its entry and leaves a warning. Further tests cover the
 * size limits, fields given twice, writing the index back, and the helpers for times and addresses
 * that the index relies on.
 */
#include "app/catalogue/CatalogueIndex.h"
#include "app/catalogue/CatalogueTime.h"
#include "app/catalogue/CatalogueUrl.h"
#include "support/Strings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using Json = nlohmann::json;

const std::string Hash(64, 'a');

// The hash has the right form but belongs to no real file; parsing looks only at its form.
Json File(const std::string& url) { return {{"url", url}, {"size", 1234}, {"sha256", Hash}}; }

// The id also goes into the file names, so entries with different ids have different urls. German
// gets a title only, which the fallback tests rely on. With nlohmann's braces, a list made up of
// pairs that start with a string becomes an object and other lists become arrays: texts is an
// object, tags an array.
Json Entry(const std::string& id)
{
    return {{"id", id},
            {"texts",
             {{"en", {{"title", "Dragons"}, {"description", "Tame dragons."}, {"changes", "Faster flight."}}},
              {"de", {{"title", "Drachen"}}}}},
            {"gameVersions", {"1.20.0", "1.21.50"}},
            {"tags", {"creatures", "fantasy"}},
            {"author", "Modshelf Studio"},
            {"version", "1.2.0"},
            {"updated", "2024-05-01T12:00:00Z"},
            {"downloads", 42},
            {"file", File("addons/" + id + ".mcaddon")},
            {"thumbnail", File("images/" + id + "-thumb.png")},
            {"screenshots", {File("images/" + id + "-1.png"), File("https://cdn.example.org/" + id + "-2.png")}}};
}

// The valid starting point. It has exactly two entries and two items in each list, which the
// limits in the refusal test count on.
Json Index()
{
    return {{"format", 1},
            {"sequence", 17},
            {"generated", "2024-05-02T08:30:00Z"},
            {"addons", {Entry("dragons"), Entry("sky_islands")}}};
}

// Parses with the default limits.
platform::Result<CatalogueIndex> Parse(const Json& index) { return CatalogueIndex::Parse(index.dump()); }

TEST(CatalogueIndex, ReadsEveryField)
{
    auto index = Parse(Index());
    // An assertion and not an expectation, since the lines below read through the result.
    ASSERT_TRUE(index) << index.GetError().Message();
    EXPECT_EQ(index->sequence, 17u);
    EXPECT_EQ(FormatCatalogueTime(index->generated), "2024-05-02T08:30:00Z");
    ASSERT_EQ(index->addons.size(), 2u);
    const CatalogueEntry& dragons = index->addons[0];
    EXPECT_EQ(dragons.Id(), "dragons");
    EXPECT_EQ(Strings(dragons.GameVersions()), (std::vector<std::string>{"1.20.0", "1.21.50"}));
    EXPECT_EQ(Strings(dragons.Tags()), (std::vector<std::string>{"creatures", "fantasy"}));
    EXPECT_EQ(dragons.Author(), "Modshelf Studio");
    EXPECT_EQ(dragons.Version(), "1.2.0");
    EXPECT_EQ(FormatCatalogueTime(dragons.Updated()), "2024-05-01T12:00:00Z");
    EXPECT_EQ(dragons.Downloads(), 42u);
    EXPECT_EQ(dragons.File().url, "addons/dragons.mcaddon");
    EXPECT_EQ(dragons.File().size, 1234u);
    EXPECT_EQ(dragons.File().sha256.Hex(), Hash);
    EXPECT_EQ(dragons.Thumbnail().url, "images/dragons-thumb.png");
    ASSERT_EQ(dragons.Screenshots().size(), 2u);
    EXPECT_EQ(dragons.Screenshots()[1].url, "https://cdn.example.org/dragons-2.png");
    EXPECT_TRUE(index->warnings.empty());
    // Find points into addons and copies nothing, so the addresses can be compared; an unknown id
    // gives null.
    EXPECT_EQ(index->Find("sky_islands"), &index->addons[1]);
    EXPECT_EQ(index->Find("castle"), nullptr);
}

TEST(CatalogueIndex, OtherLocalesFallBackToEnglishFieldByField)
{
    auto index = Parse(Index());
    ASSERT_TRUE(index);
    const CatalogueEntry& dragons = index->addons[0];
    struct Case {
        const char* locale;
        const char* title;
        const char* description;
    };
    // German has a title but no description, so the two come from different locales; Russian has
    // no texts, so all of its fields are English.
    for (const Case& c : {Case{"en", "Dragons", "Tame dragons."}, Case{"de", "Drachen", "Tame dragons."},
                          Case{"ru", "Dragons", "Tame dragons."}}) {
        SCOPED_TRACE(c.locale);
        CatalogueTexts texts = dragons.TextsFor(c.locale);
        EXPECT_EQ(texts.title, c.title);
        EXPECT_EQ(texts.description, c.description);
        EXPECT_EQ(texts.changes, "Faster flight.");
    }
}

TEST(CatalogueIndex, RefusesAWrongFieldNamingWhere)
{
    struct Case {
        // Where the value is put into the valid index, as a JSON pointer.
        const char* pointer;
        Json value;
        // The place the error must name, written with dots and brackets: /addons/1/id becomes
        // addons[1].id.
        const char* where;
        // Part of the expected cause, not the whole of it.
        const char* cause;
    };
    const Case cases[] = {
        {"/format", 2, "format", "2 is not the format this app reads (1)"},
        {"/format", "1", "format", "not a non-negative integer"},
        {"/sequence", -1, "sequence", "not a non-negative integer"},
        {"/sequence", 1.5, "sequence", "not a non-negative integer"},
        {"/generated", "2024-05-02 08:30:00", "generated", "not a UTC time"},
        {"/generated", "2024-02-30T08:30:00Z", "generated", "not a UTC time"},
        {"/addons", Json::object(), "addons", "not an array"},
        {"/addons/1", "dragons", "addons[1]", "not an object"},
        {"/addons/1/id", "Sky Islands", "addons[1].id", "not lower-case letters"},
        {"/addons/1/id", "dragons", "addons[1].id", "\"dragons\" is the id of an earlier entry"},
        {"/addons/0/texts/en/title", "", "addons[0].texts.en.title", "empty"},
        {"/addons/0/texts/de/title", 3, "addons[0].texts.de.title", "not a string"},
        {"/addons/0/texts/pt BR", Json::object(), "addons[0].texts.pt BR", "not a locale name"},
        {"/addons/0/gameVersions/0", "1.x", "addons[0].gameVersions[0]", "not a game version"},
        {"/addons/0/tags/1", "Fantasy", "addons[0].tags[1]", "not lower-case letters"},
        {"/addons/0/version", "one", "addons[0].version", "not a version"},
        {"/addons/0/updated", 1714564800, "addons[0].updated", "not a string"},
        {"/addons/0/downloads", -3, "addons[0].downloads", "not a non-negative integer"},
        {"/addons/0/file/size", "1234", "addons[0].file.size", "not a non-negative integer"},
        {"/addons/0/file/sha256", std::string(63, 'a'), "addons[0].file.sha256", "not 64 lower-case hex digits"},
        {"/addons/0/thumbnail/sha256", std::string(64, 'A'), "addons[0].thumbnail.sha256", "not 64 lower-case hex"},
        {"/addons/0/screenshots/0", "images/a.png", "addons[0].screenshots[0]", "not an object"},
        {"/addons/0/screenshots", Json::array({File("a.png"), File("b.png"), File("c.png")}), "addons[0].screenshots",
         "more than 2 items"},
        {"/addons/2", Entry("castle"), "addons", "more than 2 items"},
    };
    CatalogueLimits limits;
    // Both limits are just met by Index(), so the unchanged parts pass and a third screenshot or a
    // third entry goes over.
    limits.maxListItems = 2;
    limits.maxEntries = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        Json index = Index();
        // The pointer can add as well as replace: /addons/2 is one past the end and appends a
        // third entry, and the locale "pt BR" is a new key.
        index[Json::json_pointer(c.pointer)] = c.value;
        auto parsed = CatalogueIndex::Parse(index.dump(), limits);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.GetError().where, c.where);
        EXPECT_NE(parsed.GetError().cause.find(c.cause), std::string::npos) << parsed.GetError().Message();
    }
}

TEST(CatalogueIndex, RefusesAMissingRequiredField)
{
    for (const char* pointer : {"/format", "/sequence", "/generated", "/addons", "/addons/0/id", "/addons/0/texts/en",
                                "/addons/0/texts/en/description", "/addons/0/gameVersions", "/addons/0/tags",
                                "/addons/0/author", "/addons/0/version", "/addons/0/updated", "/addons/0/file",
                                "/addons/0/file/url", "/addons/0/thumbnail/size", "/addons/0/screenshots"}) {
        SCOPED_TRACE(pointer);
        Json index = Index();
        Json::json_pointer path(pointer);
        // Removes the last name of the pointer from the object around it. For /format the parent
        // pointer is empty and stands for the whole document.
        index[path.parent_pointer()].erase(path.back());
        auto parsed = Parse(index);
        ASSERT_FALSE(parsed);
        // The whole cause is compared here, so a field that is found but disliked for another
        // reason would not pass.
        EXPECT_EQ(parsed.GetError().cause, "missing");
    }
}

TEST(CatalogueIndex, OptionalAndUnknownFieldsMayBeLeftOutOrAdded)
{
    Json index = Index();
    index["addons"][0].erase("downloads");
    index["addons"][0]["texts"]["en"].erase("changes");
    // The German texts are now an empty object, which is allowed; a missing English description,
    // by contrast, refuses the index.
    index["addons"][0]["texts"]["de"].erase("title");
    // Whatever an unknown field holds is not read, even what looks like a known field.
    index["addons"][0]["rating"] = {{"stars", 5}, {"id", "Not An Id"}, {"file", Json::array({1, {{"url", "../x"}}})}};
    index["mirror"] = "somewhere";
    auto parsed = Parse(index);
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    // A count left out stays without a value and is not read as zero.
    EXPECT_FALSE(parsed->addons[0].Downloads());
    EXPECT_EQ(parsed->addons[0].TextsFor("de").title, "Dragons");
}

TEST(CatalogueIndex, AUrlThatLeadsElsewhereDropsItsEntryAndKeepsTheRest)
{
    struct Case {
        const char* pointer;
        const char* url;
        const char* cause;
    };
    // The urls are tried in the file, the thumbnail and a screenshot, since a bad one in any of
    // these drops the entry. In the second row %2e%2e is an escaped "..", and in the third %2f an
    // escaped slash, so neither can hide behind its escape.
    const Case cases[] = {
        {"/addons/0/file/url", "../secrets/key", "leaves the catalogue's folder"},
        {"/addons/0/file/url", "addons/%2e%2e/x", "leaves the catalogue's folder"},
        {"/addons/0/file/url", "addons/a%2fb", "escaped separator"},
        {"/addons/0/file/url", "/etc/passwd", "starts at the server's root"},
        {"/addons/0/thumbnail/url", "http://cdn.example.org/a.png", "scheme other than https"},
        {"/addons/0/thumbnail/url", "file:///etc/passwd", "scheme other than https"},
        {"/addons/0/screenshots/1/url", "images\\a.png", "the character '\\'"},
        {"/addons/0/screenshots/1/url", "images//a.png", "empty segment"},
        {"/addons/0/screenshots/1/url", "images/a.png?x=1", "the character '?'"},
        {"/addons/0/screenshots/1/url", "https://", "not a plain https address"},
        {"/addons/0/screenshots/1/url", "https://cdn.example.org/a b.png", "not a plain https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Json index = Index();
        index[Json::json_pointer(c.pointer)] = c.url;
        auto parsed = Parse(index);
        ASSERT_TRUE(parsed) << parsed.GetError().Message();
        ASSERT_EQ(parsed->addons.size(), 1u);
        // With the first entry gone the second moves up to position 0, while the warning still
        // names the dropped one by its place in the text.
        EXPECT_EQ(parsed->addons[0].Id(), "sky_islands");
        ASSERT_EQ(parsed->warnings.size(), 1u);
        EXPECT_NE(parsed->warnings[0].find("addons[0]"), std::string::npos) << parsed->warnings[0];
        EXPECT_NE(parsed->warnings[0].find(c.cause), std::string::npos) << parsed->warnings[0];
    }
}

TEST(CatalogueIndex, AWrongFieldRefusesEvenBesideABadUrl)
{
    Json index = Index();
    index["addons"][0]["file"]["url"] = "../x";
    // dump() writes keys in alphabetical order, so the bad url in file is met before this size.
    // The rest of an entry that is already lost must still be checked, and a wrong field there
    // still refuses the index.
    index["addons"][0]["screenshots"][1]["size"] = "big";
    auto parsed = Parse(index);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.GetError().where, "addons[0].screenshots[1].size");
}

TEST(CatalogueIndex, RefusesAFieldGivenTwiceAndSaysFirstWhatRefusesTheWholeText)
{
    // Written as text: JSON values can hold neither a key given twice nor the order of keys.
    std::string entry = Entry("dragons").dump();
    std::string addons = "\"addons\": [" + entry + "]";
    std::string twiceGerman = addons;
    // The 9 is the length of "texts":{ with its quotes, so the new locale lands just inside the
    // brace. dump() writes no spaces, so the search finds it. The German texts from Entry() follow
    // later and make the second one.
    twiceGerman.insert(twiceGerman.find("\"texts\":{") + 9, "\"de\":{\"title\":\"Drachen\"},");
    std::string rest = "\"sequence\": 1, \"generated\": \"2024-05-02T08:30:00Z\"";
    struct Case {
        const char* name;
        std::string text;
        const char* where;
        const char* cause;
    };
    // In the second row the entry loses its closing brace so that another texts field can be added
    // at its end. The last three rows put a wrong addons field first: a different format, a
    // missing format or broken JSON found later must still be the error reported, so the first
    // wrong field cannot end the parse.
    const Case cases[] = {
        {"a field twice", "{\"format\": 1, \"format\": 1, " + rest + ", " + addons + "}", "format", "given twice"},
        {"an entry's field twice",
         "{\"format\": 1, " + rest + ", \"addons\": [" + entry.substr(0, entry.size() - 1) +
             ", \"texts\": {\"en\": {}}}]}",
         "addons[0].texts", "given twice"},
        {"a locale twice", "{\"format\": 1, " + rest + ", " + twiceGerman + "}", "addons[0].texts.de", "given twice"},
        {"another format after a wrong field", "{\"addons\": 3, \"format\": 2, " + rest + "}", "format",
         "2 is not the format"},
        {"the format missing after a wrong field", "{\"addons\": 3, " + rest + "}", "format", "missing"},
        {"not JSON after a wrong field", "{\"format\": 1, \"addons\": 3, " + rest, "", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = CatalogueIndex::Parse(c.text);
        ASSERT_FALSE(parsed);
        // For text that is not JSON the place is empty, as no single field is to blame.
        EXPECT_EQ(parsed.GetError().where, c.where);
        EXPECT_NE(parsed.GetError().Message().find(c.cause), std::string::npos) << parsed.GetError().Message();
    }
}

TEST(CatalogueIndex, RefusesWhatIsNotJsonOrTooLargeBeforeParsing)
{
    struct Case {
        const char* name;
        std::string bytes;
        // Tells a text that is too large from one that is wrong.
        platform::ErrorKind kind;
        const char* cause;
    };
    std::string valid = Index().dump();
    const Case cases[] = {
        {"not JSON", "{\"format\": 1,", platform::ErrorKind::Invalid, "not JSON"},
        {"not UTF-8", "{\"format\": 1, \"x\": \"\xff\"}", platform::ErrorKind::Invalid, "not JSON"},
        {"a list", "[]", platform::ErrorKind::Invalid, "not an object"},
        {"over the cap", valid + std::string(1024, ' '), platform::ErrorKind::TooLarge, "larger than"},
    };
    CatalogueLimits limits;
    // The valid text fits with 100 bytes to spare. The oversized case adds 1024 spaces, which JSON
    // allows at the end, so only the size can refuse it.
    limits.maxBytes = valid.size() + 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = CatalogueIndex::Parse(c.bytes, limits);
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.GetError().kind, c.kind);
        EXPECT_NE(parsed.GetError().Message().find(c.cause), std::string::npos) << parsed.GetError().Message();
    }
    // The same text passes under the same limits, so the refusals above do not come from a cap set
    // too low.
    EXPECT_TRUE(CatalogueIndex::Parse(valid, limits));
}

TEST(CatalogueIndex, TenThousandEntriesParseAndWriteBackTheSame)
{
    // Made as text: building ten thousand entries as JSON values would cost the test most of its time.
    const std::string entry = Entry("@").dump();
    // The opening part is written by hand, and the entries are joined to it below as plain text.
    std::string text = R"({"format": 1, "sequence": 3, "generated": "2024-05-02T08:30:00Z", "addons": [)";
    for (int i = 0; i < 10'000; ++i) {
        std::string one = entry;
        // The "@" stands in five places, the id and four urls. Each search goes on from the last
        // replacement, which holds no "@" itself, so the loop ends.
        for (size_t at = one.find('@'); at != std::string::npos; at = one.find('@', at))
            one.replace(at, 1, "addon-" + std::to_string(i));
        text += (i ? "," : "") + one;
    }
    text += "]}";
    auto parsed = CatalogueIndex::Parse(text);
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    ASSERT_EQ(parsed->addons.size(), 10'000u);
    EXPECT_EQ(parsed->addons[9'999].Id(), "addon-9999");
    // The last entry is looked at, since a mistake that builds up over the entries would show
    // there.
    EXPECT_EQ(parsed->addons[9'999].File().url, "addons/addon-9999.mcaddon");

    std::string written = parsed->ToJson();
    auto again = CatalogueIndex::Parse(written);
    ASSERT_TRUE(again) << again.GetError().Message();
    // The first output is compared with the second and not with the input, whose spacing and order
    // of keys may differ from what ToJson writes.
    EXPECT_EQ(again->ToJson(), written);

    // What the parse says it has passed is overwritten at once, as pages given back would be: the entries must
    // hold copies, not views of it.
    std::vector<size_t> told;
    // The callback gets the number of bytes passed so far, counted from the start of the text.
    // Overwriting them destroys the input, so this has to be its last parse; the length of text
    // does not change and is still used below.
    auto wiped = CatalogueIndex::Parse(text, {}, [&](size_t bytes) {
        told.push_back(bytes);
        std::fill_n(text.begin(), bytes, '\0');
    });
    ASSERT_TRUE(wiped) << wiped.GetError().Message();
    // The same output as from the untouched text, so no entry depended on bytes that were wiped.
    EXPECT_EQ(wiped->ToJson(), written);
    // Two reports are the least that can be compared. The text is long enough for them: four
    // hashes of 64 digits in 10,000 entries alone make 2,560,000 characters.
    ASSERT_GE(told.size(), 2u);
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_GE(told[i] - told[i - 1], size_t{1} << 20);
    // The parse must never claim more than there is, or the callback would write past the end of
    // the text.
    EXPECT_LE(told.back(), text.size());
}

TEST(CatalogueIndex, WritesBackWhatItRead)
{
    auto parsed = Parse(Index());
    ASSERT_TRUE(parsed);
    // Compared as JSON values, so spacing and the order of keys do not count, but every field and
    // every item of a list does.
    EXPECT_EQ(Json::parse(parsed->ToJson()), Index());
}

TEST(CatalogueTime, ReadsOnlyRealUtcTimesToTheSecond)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // 2024 is a leap year and 2023 is not, which decides the two dates of 29 February. Hour 24, a
    // missing Z, an offset, a month of one digit and a fraction of a second are each refused.
    const Case cases[] = {
        {"2024-05-01T12:00:00Z", true},  {"2024-02-29T23:59:59Z", true},    {"2023-02-29T00:00:00Z", false},
        {"2024-05-01T24:00:00Z", false}, {"2024-05-01T12:00:00", false},    {"2024-05-01T12:00:00+02:00", false},
        {"2024-5-01T12:00:00Z", false},  {"2024-05-01T12:00:00.5Z", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto time = ParseCatalogueTime(c.text);
        ASSERT_EQ(time.has_value(), c.valid);
        if (time) {
            // Formatting has to give the very text that was read, so no part of the time is lost
            // or shifted to another time zone.
            EXPECT_EQ(FormatCatalogueTime(*time), c.text);
        }
    }
}

TEST(CatalogueUrl, RelativeUrlsTakeThePlaceOfTheIndexName)
{
    struct Case {
        const char* index;
        const char* url;
        const char* address;
    };
    // The last path segment of the index address is replaced, and any query or fragment goes with
    // it: catalogue/index.json?v=3#top and images/a.png give catalogue/images/a.png. An https url
    // stands as it is. The index address itself may be plain http and keeps its port.
    const Case cases[] = {
        {"https://cdn.example.org/catalogue/index.json", "addons/a.mcaddon",
         "https://cdn.example.org/catalogue/addons/a.mcaddon"},
        {"https://cdn.example.org/catalogue/index.json?v=3#top", "images/a.png",
         "https://cdn.example.org/catalogue/images/a.png"},
        {"http://127.0.0.1:8080/index.json", "images/a.png", "http://127.0.0.1:8080/images/a.png"},
        {"https://cdn.example.org/catalogue/index.json", "https://other.example.org/a.png",
         "https://other.example.org/a.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // An empty string means that the url has no problem; ResolveCatalogueUrl is tried here
        // only with urls that pass this check.
        EXPECT_EQ(CatalogueUrlProblem(c.url), "");
        EXPECT_EQ(ResolveCatalogueUrl(c.index, c.url), c.address);
    }
}

} // namespace
