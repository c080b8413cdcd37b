#pragma once

// Keys pressed in the current frame, as components poll them in Update. Static because app code asks from
// anywhere, as it asks the phone; the event system sets it during the frame's input stage. UI thread only.

namespace platform {

enum class Key { Back };

class Input {
public:
    static bool GetKeyDown(Key key);

private:
    friend class EventSystem;
    static void BeginFrame();
    static void Press(Key key);
};

} // namespace platform
