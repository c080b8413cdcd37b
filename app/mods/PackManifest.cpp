/*
 * Reads a pack manifest's JSON into a plain record and sorts its faults into two grades. Without a
 * JSON object, a header or a valid header uuid, reading stops with `problem` set and the other
 * fields left unfilled. Lesser faults go to `warnings` while reading goes on with what is usable.
 * The helpers accept a null pointer as an absent member, so look-ups can be nested without checks
 * in between.
 */
#include "app/mods/PackManifest.h"

#include "app/mods/LenientJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {

using Json = nlohmann::json;

// Null when `object` is not an object or lacks the key; a member holding JSON null still gives a
// pointer. The pointer leads into the parsed document, so it must not outlive it.
const Json* Member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

bool IsUuid(const Json* value)
{
    if (!value || !value->is_string())
        return false;
    const std::string& text = value->get_ref<const std::string&>();
    if (text.size() != 36)
        return false;
    // Hex digits of either case in groups of 8-4-4-4-12; the UUID's version and variant bits are
    // not checked.
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

// Gives uuids one spelling, so that those differing only in case compare equal.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// True for an empty text, so callers test for that themselves.
bool IsDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The parts of a semantic version as semver.org writes them: numbers without a leading zero, and identifiers of
// letters, digits and hyphens, of which a pre-release's numeric ones are numbers too.
bool IsNumber(std::string_view part) { return !part.empty() && IsDigits(part) && (part.size() == 1 || part[0] != '0'); }

bool IsIdentifier(std::string_view part)
{
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; });
}

// "0", "rc1" and "01a" pass; "01" does not.
bool IsPreReleaseIdentifier(std::string_view part) { return IsIdentifier(part) && (!IsDigits(part) || IsNumber(part)); }

// How many dot-separated parts `text` has when `valid` accepts each of them; 0 when it refuses one.
template <class Valid>
size_t CountParts(std::string_view text, Valid valid)
{
    size_t count = 0;
    size_t start = 0;
    while (true) {
        // A text without a further full stop ends at its size, so the last part is checked too.
        // "1.2." leaves an empty last part, which the validators used here refuse.
        size_t end = std::min(text.find('.', start), text.size());
        if (!valid(text.substr(start, end - start)))
            return 0;
        ++count;
        if (end == text.size())
            return count;
        start = end + 1;
    }
}

bool IsSemanticVersion(std::string_view text)
{
    // The build part is cut off first because it may hold hyphens itself; after that the first
    // hyphen starts the pre-release. "1.2.0-beta.1+5" is checked as "5", then "beta.1", then
    // "1.2.0", which must have exactly three parts.
    size_t plus = text.find('+');
    if (plus != std::string_view::npos && CountParts(text.substr(plus + 1), IsIdentifier) == 0)
        return false;
    std::string_view release = text.substr(0, plus);
    size_t dash = release.find('-');
    if (dash != std::string_view::npos && CountParts(release.substr(dash + 1), IsPreReleaseIdentifier) == 0)
        return false;
    return CountParts(release.substr(0, dash), IsNumber) == 3;
}

bool IsVersion(const Json* version)
{
    if (version && version->is_string())
        return IsSemanticVersion(version->get_ref<const std::string&>());
    // The parser stores non-negative integers as unsigned, so -1, 1.5 and "1" are refused as
    // parts.
    return version && version->is_array() && version->size() == 3 &&
           std::all_of(version->begin(), version->end(), [](const Json& part) { return part.is_number_unsigned(); });
}

// A version as text: "1.2.0" for [1, 2, 0], a semantic version as it is; empty for anything else.
std::string VersionText(const Json* version)
{
    if (!IsVersion(version))
        return {};
    if (version->is_string())
        return version->get<std::string>();
    return std::to_string((*version)[0].get<std::uint64_t>()) + "." +
           std::to_string((*version)[1].get<std::uint64_t>()) + "." +
           std::to_string((*version)[2].get<std::uint64_t>());
}

std::string TextOf(const Json* value) { return value && value->is_string() ? value->get<std::string>() : ""; }

} // namespace

PackManifest PackManifest::Read(std::string_view text, const std::string& place)
{
    PackManifest pack;
    // With exceptions turned off, text that does not parse gives a discarded value. That is no
    // object, so it ends in the first problem below.
    Json manifest = Json::parse(LenientJson::ToStrict(text), nullptr, false);
    const Json* header = Member(manifest, "header");
    if (!manifest.is_object())
        pack.problem = place + " is not a JSON object";
    else if (!header || !header->is_object())
        pack.problem = place + " has no header";
    else if (!IsUuid(Member(*header, "uuid")))
        pack.problem = place + ": header.uuid is not a UUID";
    if (!pack.problem.empty())
        return pack;
    // The uuid check above has passed, so this member exists and is a string.
    pack.uuid = Lower(Member(*header, "uuid")->get<std::string>());
    pack.name = TextOf(Member(*header, "name"));
    pack.description = TextOf(Member(*header, "description"));
    pack.version = VersionText(Member(*header, "version"));
    // An unreadable min_engine_version just leaves the field empty; unlike header.version it
    // raises no warning.
    pack.minEngineVersion = VersionText(Member(*header, "min_engine_version"));

    auto warn = [&pack, &place](const std::string& what) { pack.warnings.push_back(place + what); };
    if (!Member(manifest, "format_version"))
        warn(" has no format_version");
    if (!IsVersion(Member(*header, "version")))
        warn(": header.version is not a version");
    const Json* modules = Member(manifest, "modules");
    if (!modules || !modules->is_array() || modules->empty())
        warn(" has no modules");
    else {
        for (size_t i = 0; i < modules->size(); ++i) {
            // A module that is not an object has no version either and gets this same warning.
            if (!IsVersion(Member((*modules)[i], "version")))
                warn(": modules[" + std::to_string(i) + "].version is not a version");
        }
    }
    const Json* dependencies = Member(manifest, "dependencies");
    if (dependencies && !dependencies->is_array()) {
        warn(": dependencies is not a list");
        return pack;
    }
    // An absent list is normal: the null pointer ends the loop at once, without a warning.
    for (size_t i = 0; dependencies && i < dependencies->size(); ++i) {
        const Json& dependency = (*dependencies)[i];
        const std::string at = ": dependencies[" + std::to_string(i) + "]";
        if (!dependency.is_object()) {
            warn(at + " is not an object");
            continue;
        }
        // A bad version is only warned about; the dependency is still kept, without its version.
        if (!IsVersion(Member(dependency, "version")))
            warn(at + ".version is not a version");
        const Json* uuid = Member(dependency, "uuid");
        const Json* name = Member(dependency, "module_name");
        // A uuid that is present but malformed drops the whole entry, even when module_name is
        // good. A malformed module_name is merely ignored, and the entry stays if it has a uuid.
        if (uuid && !IsUuid(uuid)) {
            warn(at + ".uuid is not a UUID");
            continue;
        }
        if (name && !name->is_string()) {
            warn(at + ".module_name is not text");
            name = nullptr;
        }
        if (!uuid && !name) {
            warn(at + " names neither a uuid nor a module_name");
            continue;
        }
        // Whichever of the two is absent is stored as an empty string.
        pack.dependencies.push_back(
            {uuid ? Lower(uuid->get<std::string>()) : "", name ? name->get<std::string>() : ""});
    }
    return pack;
}
