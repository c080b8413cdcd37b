/*
 * Script commands that steer the simulated ad networks and check what the app asked of them. The
 * "ads" command changes the shared profile, "ad" and "app" act on the networks and then run a
 * frame, and the "expect" and "print" commands only read the records and the formats on screen. A
 * line that is malformed ends in ScriptError, while a well-formed line that the present state does
 * not satisfy ends in ScriptFailure, so each handler checks its words before it looks at the
 * networks.
 */
#include "platform/automation/AdCommands.h"

#include "platform/ads/AdNetworks.h"
#include "platform/automation/ScriptRunner.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Turns one argument into a format for the commands that name one, so that they all refuse an
// unknown name with the same list of choices.
AdFormat FormatArg(const ScriptCommand& c, size_t index)
{
    const std::string& text = c.Arg(index, "NETWORK.FORMAT");
    auto format = ParseAdFormat(text);
    if (!format)
        throw ScriptError(
            "no ad format \"" + text +
            "\": admob.banner, admob.interstitial, admob.rewarded, admob.appopen, unity.video or unity.banner");
    return *format;
}

// The text is both printed and compared word for word by "expect ads-shown", so the separator is a
// bare comma and an empty list becomes "-", which a script can write as an argument.
std::string Join(const std::vector<AdFormat>& formats)
{
    if (formats.empty())
        return "-";
    std::string text;
    for (AdFormat format : formats) {
        if (!text.empty())
            text += ',';
        text += ToString(format);
    }
    return text;
}

// Entries come out in key order, as the map holds them, whatever order the app set them in: b=2
// then a=1 reads "a=1 b=2".
std::string Describe(const std::map<std::string, std::string>& entries)
{
    std::string text;
    for (auto& [key, value] : entries)
        text += (text.empty() ? "" : " ") + key + "=" + value;
    return text.empty() ? "no extras" : text;
}

// Splits at the first equals sign, so "k=a=b" gives the key "k" and the value "a=b". An empty
// value ("k=") is accepted, an empty key ("=v") is not.
std::pair<std::string, std::string> SplitEntry(const std::string& word)
{
    auto equals = word.find('=');
    if (equals == std::string::npos || equals == 0)
        throw ScriptError("expected KEY=VALUE, not \"" + word + "\"");
    return {word.substr(0, equals), word.substr(equals + 1)};
}

// The two targets that are settings of a whole network are matched first, because FormatArg would
// refuse them as unknown formats. Everything else is taken as a format with a behaviour and an
// optional latency.
void SetBehaviour(const ScriptCommand& c, AdNetworks& networks)
{
    const std::string& target = c.Arg(0, "NETWORK.FORMAT");
    const std::string& value = c.Arg(1, "the behaviour");
    if (target == "admob.thread") {
        c.ExpectArgs(2, 2, "ads admob.thread worker|ui|free");
        if (value != "worker" && value != "ui" && value != "free")
            throw ScriptError("the first network's callbacks run on \"worker\", \"ui\" or \"free\", not \"" + value +
                              "\"");
        networks.Profile().admobThread =
            value == "ui" ? CallbackThread::Ui : (value == "free" ? CallbackThread::Free : CallbackThread::Worker);
        return;
    }
    if (target == "unity.init") {
        c.ExpectArgs(2, 2, "ads unity.init ok|fail");
        if (value != "ok" && value != "fail")
            throw ScriptError("the second network's initialisation is \"ok\" or \"fail\", not \"" + value + "\"");
        networks.Profile().unityInitializes = value == "ok";
        return;
    }
    c.ExpectArgs(2, 3, "ads NETWORK.FORMAT fill|nofill|error|fail-present|null [SECONDS]");
    AdFormat format = FormatArg(c, 0);
    auto behaviour = ParseAdBehaviour(value);
    // A word may be a known behaviour and still not suit this format; both cases get the same
    // message, which lists what the format takes.
    if (!behaviour || !Accepts(format, *behaviour))
        throw ScriptError(std::string(ToString(format)) + " takes " + AcceptedBehaviours(format) + ", not \"" + value +
                          "\"");
    AdFormatProfile& settings = networks.Profile()[format];
    // Nothing is stored until the number has been read and checked, so a refused line leaves the
    // format's settings as they were. Without a third word the earlier latency stays.
    if (c.args.size() == 3) {
        double seconds = c.Number(2, "the latency in seconds");
        if (seconds < 0)
            throw ScriptError("the latency must not be negative");
        settings.latency = seconds;
    }
    settings.behaviour = *behaviour;
}

// Checks only the latest request of the format; earlier ones are not searched for a match. Extras
// that the line does not mention are ignored, and with no checks at all it is enough that a
// request was made.
void ExpectRequest(const ScriptCommand& c, const AdNetworks& networks)
{
    if (c.args.empty())
        throw ScriptError("usage: expect ad-request NETWORK.FORMAT [KEY=VALUE | !KEY ...]");
    AdFormat format = FormatArg(c, 0);
    // The line is checked whole before the records are: a malformed check is a bad script, whatever was asked.
    struct Check {
        std::string word;
        std::string key;
        // Nothing here means that the key must be absent, which differs from an empty string: "!k"
        // forbids the key, "k=" demands it with an empty value.
        std::optional<std::string> value;
    };
    std::vector<Check> checks;
    for (size_t i = 1; i < c.args.size(); ++i) {
        const std::string& word = c.args[i];
        // A lone "!" names no key, so it falls through to SplitEntry and is refused there.
        if (word.size() > 1 && word[0] == '!') {
            checks.push_back({word, word.substr(1), std::nullopt});
            continue;
        }
        auto [key, value] = SplitEntry(word);
        checks.push_back({word, key, value});
    }
    const AdRequestRecord* request = networks.Records().LatestRequest(format);
    std::string name(ToString(format));
    if (!request)
        throw ScriptFailure("no " + name + " request yet");
    for (const Check& check : checks) {
        auto found = request->extras.find(check.key);
        if (!check.value) {
            if (found != request->extras.end())
                throw ScriptFailure("the latest " + name + " request carries " + check.key + "=" + found->second);
            continue;
        }
        if (found == request->extras.end() || found->second != *check.value)
            throw ScriptFailure("the latest " + name + " request (" + request->unit + ") carries " +
                                Describe(request->extras) + ", not " + check.word);
    }
}

// Unlike the request check, this one needs at least one KEY=VALUE and has no form for a key that
// must be absent.
void ExpectMetaData(const ScriptCommand& c, const AdNetworks& networks)
{
    if (c.args.size() < 2)
        throw ScriptError("usage: expect metadata CATEGORY KEY=VALUE...");
    std::vector<std::pair<std::string, std::string>> checks;
    for (size_t i = 1; i < c.args.size(); ++i)
        checks.push_back(SplitEntry(c.args[i]));
    const MetaDataRecord* record = networks.Records().LatestMetaData(c.args[0]);
    if (!record)
        throw ScriptFailure("no metadata record of category " + c.args[0] + " yet");
    for (size_t i = 0; i < checks.size(); ++i) {
        auto& [key, value] = checks[i];
        auto found = record->entries.find(key);
        // The word is quoted from c.args[i + 1] because the category takes the first place, so
        // checks[0] came from the second argument.
        if (found == record->entries.end() || found->second != value)
            throw ScriptFailure("the latest " + c.args[0] + " record has " + Describe(record->entries) + ", not " +
                                c.args[i + 1]);
    }
}

// What a listing of the kept records leaves out of the whole run.
std::string Earlier(size_t all, size_t kept)
{
    // With 120 recorded and 100 kept this gives " (the latest 100 of 120)"; when nothing was
    // dropped the heading stays bare.
    return all == kept ? "" : " (the latest " + std::to_string(kept) + " of " + std::to_string(all) + ")";
}

void PrintAds(std::ostream& out, AdNetworks& networks)
{
    const AdRecords& records = networks.Records();
    out << "ad requests" << Earlier(records.RequestCount(), records.Requests().size()) << ":\n";
    for (const AdRequestRecord& r : records.Requests())
        out << "  " << ToString(r.format) << " " << r.unit << " " << Describe(r.extras) << " at " << r.time << "\n";
    out << "metadata" << Earlier(records.MetaDataCount(), records.MetaData().size()) << ":\n";
    for (const MetaDataRecord& r : records.MetaData())
        out << "  " << r.category << " " << Describe(r.entries) << "\n";
    out << "ads shown: " << Join(networks.FormatsOnScreen()) << "\n";
}

} // namespace

// The handlers hold references to the runner and the networks, so both must outlive the registered
// commands.
void AddAdCommands(ScriptRunner& runner, AdNetworks& networks)
{
    runner.AddCommand("ads", [&networks](const ScriptCommand& c) { SetBehaviour(c, networks); });
    runner.AddCommand("ad", [&runner, &networks](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "ad close|reward|skip|complete|fail|unknown|back");
        auto action = ParseAdAction(c.args[0]);
        if (!action)
            throw ScriptError("no ad action \"" + c.args[0] +
                              "\": close, reward, skip, complete, fail, unknown or back");
        // Taken before Act runs, so that the message below names the ad that was on screen when
        // the command came.
        auto shown = networks.Overlay().ShownFormat();
        switch (networks.Act(*action)) {
        case AdOverlay::ActResult::NothingShown: throw ScriptFailure("no full-screen ad is on screen");
        case AdOverlay::ActResult::NotApplicable:
            throw ScriptFailure("ad " + c.args[0] + " means nothing for the " + std::string(ToString(*shown)) +
                                (*shown == AdFormat::AdmobBanner ? " page" : "") + " on screen");
        case AdOverlay::ActResult::Done: break;
        }
        // Gives callbacks that are due a frame in which to reach the app before the script's next
        // line looks at the result.
        runner.RunFrames(1);
    });
    runner.AddCommand("expect ad-request", [&networks](const ScriptCommand& c) { ExpectRequest(c, networks); });
    runner.AddCommand("expect ad-requests", [&networks](const ScriptCommand& c) {
        c.ExpectArgs(2, 2, "expect ad-requests NETWORK.FORMAT N");
        AdFormat format = FormatArg(c, 0);
        double expected = c.Number(1, "the number of requests");
        size_t count = networks.Records().RequestCount(format);
        // Compared as doubles so that the script's number is not truncated: 2.5 fails against a
        // count of 2 instead of matching it.
        if (static_cast<double>(count) != expected)
            throw ScriptFailure(std::to_string(count) + " " + std::string(ToString(format)) + " requests so far, not " +
                                c.args[1]);
    });
    runner.AddCommand("expect metadata", [&networks](const ScriptCommand& c) { ExpectMetaData(c, networks); });
    runner.AddCommand("expect ads-shown", [&networks](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "expect ads-shown F1,F2,... | -");
        std::string shown = Join(networks.FormatsOnScreen());
        // A plain text comparison, so the script must list the formats in the order
        // FormatsOnScreen returns them, without spaces.
        if (shown != c.args[0])
            throw ScriptFailure("the ads shown are " + shown + ", not " + c.args[0]);
    });
    runner.AddCommand("print ads", [&runner, &networks](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "print ads");
        PrintAds(runner.Out(), networks);
    });
}

void AddAppStateCommands(ScriptRunner& runner, AdNetworks& networks)
{
    runner.AddCommand("app", [&runner, &networks](const ScriptCommand& c) {
        c.ExpectArgs(1, 1, "app background|foreground");
        if (c.args[0] != "background" && c.args[0] != "foreground")
            throw ScriptError("the app goes to the background or the foreground, not \"" + c.args[0] + "\"");
        // The test above leaves just two words, so whatever is not "background" here is
        // "foreground".
        networks.Admob().NotifyAppState(c.args[0] == "background" ? admob::AppState::Background
                                                                  : admob::AppState::Foreground);
        runner.RunFrames(1);
    });
}

} // namespace platform
