#pragma once

// The system's clipboard of text. The desktop form reads and writes SDL's, which needs the window's video
// subsystem (without it the clipboard reads as empty and writes are lost, logged); the in-memory form, for headless
// runs, keeps the text itself, so a script's `clipboard TEXT` and a field's copy meet there. UI thread only.

#include <string>

namespace platform {

class Clipboard {
public:
    enum class Form { System, Memory };
    explicit Clipboard(Form form);

    // Empty when the clipboard holds no text.
    std::string Text() const;
    void SetText(const std::string& value);

private:
    Form form;
    std::string kept;
};

} // namespace platform
