#include "app/automation/WindowsManagerCommands.h"

#include "app/ui/windows/PageConfigBuilder.h"
#include "app/ui/windows/WindowsManager.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/base/Guarded.h"
#include "platform/log/Log.h"
#include "platform/runtime/Engine.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <ostream>

using platform::ScriptCommand;
using platform::ScriptError;
using platform::ScriptFailure;

namespace {

WindowsManager& Manager(platform::Engine& engine)
{
    auto* manager = engine.FindComponent<WindowsManager>();
    if (!manager)
        throw ScriptError("the scene has no WindowsManager");
    return *manager;
}

std::string Join(const std::vector<PageType>& types)
{
    std::string text = "[";
    for (size_t i = 0; i < types.size(); ++i)
        text += (i ? ", " : "") + ToString(types[i]);
    return text + "]";
}

std::vector<PageType> ActivePages(const WindowsManager& manager)
{
    std::vector<PageType> active;
    for (auto& [type, instance] : manager.OpenedPages()) {
        if (instance->ActiveSelf())
            active.push_back(type);
    }
    return active;
}

// "-" is the empty list; otherwise page types by name or number, separated by commas.
std::vector<PageType> ParseList(const ScriptCommand& c)
{
    c.ExpectArgs(1, 1, "T1,T2,... or -");
    std::vector<PageType> types;
    const std::string& text = c.args[0];
    if (text == "-")
        return types;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto type = ParsePageType(item);
        if (!type)
            throw ScriptError("\"" + item + "\" is not a page type");
        types.push_back(*type);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return types;
}

PageType TypeArg(const ScriptCommand& c, size_t index)
{
    const std::string& text = c.Arg(index, "a page type");
    auto type = ParsePageType(text);
    if (!type)
        throw ScriptError("\"" + text + "\" is not a page type");
    return *type;
}

int IntArg(const ScriptCommand& c, size_t index)
{
    double value = c.Number(index, "the mod id");
    // Checked before the conversion, which is undefined for a value out of range.
    if (value != std::floor(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw ScriptError("the mod id must be a 32-bit integer");
    return static_cast<int>(value);
}

// A callback a script cannot write itself: it says in the log that it ran.
PageConfig::Callback Logging(const std::string& name)
{
    return [name] { platform::Log::Info(name); };
}

using Operation = std::function<void(WindowsManager&, const ScriptCommand&)>;

const std::map<std::string, std::pair<size_t, Operation>>& Operations()
{
    // Each entry: the number of words after the operation's name, and the call.
    static const std::map<std::string, std::pair<size_t, Operation>> operations{
        {"ShowWindow",
         {1,
          [](WindowsManager& m, const ScriptCommand& c) {
              bool over = c.args.size() > 2 && c.args[2] == "over";
              if (c.args.size() > 2 && !over)
                  throw ScriptError("usage: wm ShowWindow TYPE [over]");
              m.ShowWindow(PageConfigBuilder(TypeArg(c, 1)).Build(), over);
          }}},
        {"HideWindow", {1, [](WindowsManager& m, const ScriptCommand& c) { m.HideWindow(TypeArg(c, 1)); }}},
        {"GoBack", {0, [](WindowsManager& m, const ScriptCommand&) { m.GoBack(); }}},
        {"ShowMainScreen", {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowMainScreen(); }}},
        {"ShowSettingsPopup", {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowSettingsPopup(); }}},
        {"ShowConsentPage",
         {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowConsentPage(Logging("onClose")); }}},
        {"HideConsentPage", {0, [](WindowsManager& m, const ScriptCommand&) { m.HideConsentPage(); }}},
        {"ShowPolicyScreen", {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowPolicyScreen(); }}},
        {"ShowInstructionScreen", {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowInstructionScreen(); }}},
        {"ShowModsScreen", {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowModsScreen(); }}},
        {"ShowModDescriptionScreen",
         {1, [](WindowsManager& m, const ScriptCommand& c) { m.ShowModDescriptionScreen(IntArg(c, 1)); }}},
        {"ShowInstallModScreen",
         {1, [](WindowsManager& m, const ScriptCommand& c) { m.ShowInstallModScreen(IntArg(c, 1)); }}},
        {"HideInstallModScreen", {0, [](WindowsManager& m, const ScriptCommand&) { m.HideInstallModScreen(); }}},
        {"ShowInstallModResultScreen",
         {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowInstallModResultScreen(); }}},
        {"HideInstallModResultScreen",
         {0, [](WindowsManager& m, const ScriptCommand&) { m.HideInstallModResultScreen(); }}},
        {"ShowWatchAdPopup",
         {0,
          [](WindowsManager& m, const ScriptCommand&) { m.ShowWatchAdPopup(Logging("onOk"), Logging("onCancel")); }}},
        {"ShowVersionsPopup",
         {1, [](WindowsManager& m, const ScriptCommand& c) { m.ShowVersionsPopup(IntArg(c, 1)); }}},
        {"ShowSavingPopup", {0, [](WindowsManager& m, const ScriptCommand&) { m.ShowSavingPopup(); }}},
        {"HideSavingPopup", {0, [](WindowsManager& m, const ScriptCommand&) { m.HideSavingPopup(); }}},
        {"ShowUniversalMessage",
         {1, [](WindowsManager& m, const ScriptCommand& c) { m.ShowUniversalMessage(c.Arg(1, "a text key")); }}},
        {"HideUniversalMessage", {0, [](WindowsManager& m, const ScriptCommand&) { m.HideUniversalMessage(); }}},
    };
    return operations;
}

} // namespace

void AddWindowsManagerCommands(platform::ScriptRunner& runner, platform::Engine& engine)
{
    runner.AddCommand("expect stack", [&engine](const ScriptCommand& c) {
        auto expected = ParseList(c);
        auto& stack = Manager(engine).PagesStack();
        if (stack != expected)
            throw ScriptFailure("expected " + Join(expected) + ", found " + Join(stack));
    });
    runner.AddCommand("expect active", [&engine](const ScriptCommand& c) {
        auto expected = ParseList(c);
        auto active = ActivePages(Manager(engine));
        if (active != expected)
            throw ScriptFailure("expected " + Join(expected) + ", found " + Join(active));
    });
    runner.AddCommand("print stack", [&engine, &runner](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "print stack");
        runner.Out() << "stack: " << Join(Manager(engine).PagesStack()) << "\n";
    });
    runner.AddCommand("print active", [&engine, &runner](const ScriptCommand& c) {
        c.ExpectArgs(0, 0, "print active");
        runner.Out() << "active: " << Join(ActivePages(Manager(engine))) << "\n";
    });
    runner.AddCommand("wm", [&engine](const ScriptCommand& c) {
        const std::string& name = c.Arg(0, "a WindowsManager operation");
        auto found = Operations().find(name);
        if (found == Operations().end())
            throw ScriptError("WindowsManager has no public operation \"" + name + "\"");
        auto [arguments, call] = found->second;
        bool optionalOver = name == "ShowWindow";
        if (c.args.size() != arguments + 1 && !(optionalOver && c.args.size() == arguments + 2))
            throw ScriptError("wm " + name + " takes " + std::to_string(arguments) + " argument(s)" +
                              (optionalOver ? " and an optional \"over\"" : ""));
        WindowsManager& manager = Manager(engine);
        // A bad argument stops the script; what the app itself throws is logged, as it would be in a handler.
        try {
            call(manager, c);
        } catch (const ScriptError&) {
            throw;
        } catch (...) {
            platform::LogException(std::current_exception());
        }
    });
}
