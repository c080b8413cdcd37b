#pragma once

// Script commands for text entry, as a keyboard and the clipboard give it in a window: `type TEXT` delivers the
// text to the field that has the focus, as one commit of the platform's text input (the next frame runs);
// `clipboard TEXT` puts text on the clipboard for a paste, and `expect clipboard TEXT` checks what a copy put
// there. The editing keys are `key` commands (UiCommands.h).

namespace platform {

class Clipboard;
class EventSystem;
class ScriptRunner;

void AddTextCommands(ScriptRunner& runner, EventSystem& events, Clipboard& clipboard);

} // namespace platform
