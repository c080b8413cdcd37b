#include "platform/automation/StorageCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/crypto/Sha256.h"
#include "platform/opener/ContentOpener.h"
#include "platform/prefs/PreferencesStore.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

namespace platform {

namespace {

std::filesystem::path Resolve(const StorageRoots& folders, const std::string& path)
{
    const std::pair<const char*, const std::filesystem::path*> roots[] = {
        {"public:", &folders.publicFolder}, {"data:", &folders.data}, {"assets:", &folders.assets}};
    for (auto& [prefix, root] : roots) {
        std::string_view p = prefix;
        if (path.compare(0, p.size(), p) == 0)
            return *root / path.substr(p.size());
    }
    return path;
}

std::string Digest(const std::filesystem::path& file)
{
    std::optional<std::string> digest = Sha256HexOfFile(file);
    if (!digest)
        throw ScriptFailure(file.string() + " cannot be hashed; the log says why");
    return *digest;
}

// Whether a regular file stands at `file` (through links). What cannot be looked at (a link loop, a name too long,
// a folder without access) is neither there nor missing: the check fails, saying why.
bool IsRegularFile(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(file, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        throw ScriptFailure(file.string() + " cannot be looked at: " + error.message());
    return std::filesystem::is_regular_file(status);
}

} // namespace

void AddStorageCommands(ScriptRunner& runner, PreferencesStore& prefs, ContentOpener& opener, StorageRoots folders)
{
    runner.AddCommand("opener", [&opener](const ScriptCommand& c) {
        c.ExpectArgs(1, 2, "opener ok|fail TEXT");
        if (c.args[0] == "ok" && c.args.size() == 1)
            opener.SetRecordedFailure({});
        else if (c.args[0] == "fail" && c.args.size() == 2 && !c.args[1].empty())
            opener.SetRecordedFailure(c.args[1]);
        else
            throw ScriptError("usage: opener ok|fail TEXT");
    });
    runner.AddCommand("expect opened", [&opener, folders](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "expect opened PATH|-");
        const auto& opened = opener.OpenedFiles();
        if (c.args[0] == "-") {
            if (!opened.empty())
                throw ScriptFailure(opened.back() + " was opened");
            return;
        }
        std::filesystem::path expected = std::filesystem::absolute(Resolve(folders, c.args[0]));
        if (opened.empty())
            throw ScriptFailure("nothing was opened");
        if (std::filesystem::path(opened.back()) != expected)
            throw ScriptFailure(opened.back() + " was opened, not " + expected.string());
    });
    runner.AddCommand("expect url", [&opener](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "expect url URL|-");
        const auto& opened = opener.OpenedUrls();
        if (c.args[0] == "-") {
            if (!opened.empty())
                throw ScriptFailure(opened.back() + " was opened");
            return;
        }
        if (opened.empty())
            throw ScriptFailure("no address was opened");
        if (opened.back() != c.args[0])
            throw ScriptFailure(opened.back() + " was opened, not " + c.args[0]);
    });
    runner.AddCommand("expect pref", [&prefs](const ScriptCommand& c) {
        c.ExpectArgs(2, 2, "expect pref KEY VALUE|absent");
        const std::string& key = c.args[0];
        const std::string& expected = c.args[1];
        if (expected == "absent") {
            if (prefs.HasKey(key))
                throw ScriptFailure(key + " is stored");
            return;
        }
        if (!prefs.HasKey(key))
            throw ScriptFailure(key + " is not stored");
        // A number that reads back as the stored float counts as equal; anything else compares as text.
        float number = 0;
        auto [end, error] = std::from_chars(expected.data(), expected.data() + expected.size(), number);
        bool isNumber = error == std::errc{} && end == expected.data() + expected.size();
        std::string stored = prefs.GetString(key, "\x01");
        if (stored == "\x01") {
            float value = prefs.GetFloat(key);
            if (!isNumber || std::fabs(value - number) > 1e-6f)
                throw ScriptFailure(key + " is " + std::to_string(value) + ", not " + expected);
            return;
        }
        if (stored != expected)
            throw ScriptFailure(key + " is \"" + stored + "\", not \"" + expected + "\"");
    });
    runner.AddCommand("expect file", [folders](const ScriptCommand& c) {
        c.ExpectArgs(2, 3, "expect file PATH exists|missing|SHA256|same-as PATH");
        std::filesystem::path file = Resolve(folders, c.args[0]);
        const std::string& what = c.args[1];
        bool exists = IsRegularFile(file);
        if (what == "missing") {
            if (exists)
                throw ScriptFailure(file.string() + " exists");
            return;
        }
        if (!exists)
            throw ScriptFailure(file.string() + " does not exist");
        if (what == "exists")
            return;
        std::string expected = what;
        if (what == "same-as") {
            if (c.args.size() != 3)
                throw ScriptError("usage: expect file PATH same-as PATH");
            std::filesystem::path other = Resolve(folders, c.args[2]);
            if (!IsRegularFile(other))
                throw ScriptError(other.string() + " does not exist");
            expected = Digest(other);
        }
        std::string actual = Digest(file);
        if (actual != expected)
            throw ScriptFailure(file.string() + " has SHA-256 " + actual + ", not " + expected);
    });
}

} // namespace platform
