#pragma once

// Keys pressed in the current frame, as components poll them in Update. Static because app code asks from
// anywhere, as it asks the phone; the event system sets it during the frame's input stage. What covers the app (an
// ad) takes a press in the input stage, after the event system: from then on GetKeyDown no longer reports it this
// frame, so the app does not also act on it. UI thread only.

namespace platform {

enum class Key { Back };

class Input {
public:
    static bool GetKeyDown(Key key);
    // GetKeyDown, after which the press is gone for everyone else this frame.
    static bool TakeKeyDown(Key key);

private:
    friend class EventSystem;
    static void BeginFrame();
    static void Press(Key key);
};

} // namespace platform
