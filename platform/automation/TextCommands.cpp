#include "platform/automation/TextCommands.h"

#include "platform/automation/ScriptRunner.h"
#include "platform/textinput/Clipboard.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void AddTextCommands(ScriptRunner& runner, EventSystem& events, Clipboard& clipboard)
{
    runner.AddCommand("type", [&runner, &events](const ScriptCommand& c) {
        if (c.rest.empty())
            throw ScriptError("usage: type TEXT");
        // A window sends no text while no field asks for it; a person could not type here either.
        if (!events.Focused())
            throw ScriptFailure("no text field has the focus to type \"" + c.rest + "\" into");
        events.TextInput(c.rest);
        runner.RunFrames(1);
    });
    runner.AddCommand("clipboard", [&clipboard](const ScriptCommand& c) { clipboard.SetText(c.rest); });
    runner.AddCommand("expect clipboard", [&clipboard](const ScriptCommand& c) {
        if (clipboard.Text() != c.rest)
            throw ScriptFailure("the clipboard holds \"" + clipboard.Text() + "\", not \"" + c.rest + "\"");
    });
}

} // namespace platform
