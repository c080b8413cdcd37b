#pragma once

// Makes value animations. A tween runs as a job of its target's engine, owned by the target: it advances once per
// frame, in the job phase (after Update, before layout), by the frame's scaled duration (Time::DeltaTime), and
// ends without a further step once the target is destroyed. The first step comes in the frame after creation.
// Easing is linear. UI thread only.
//   TweenHandle pulse = Tween::FadeAlpha(image, 0, 1.5f).SetLoops(-1);  ...  pulse.Kill();

#include "platform/tween/TweenHandle.h"

namespace platform {

class Graphic;

class Tween {
public:
    // Fades the graphic's alpha from its alpha now to `toAlpha` over `seconds`, leaving red, green and blue as
    // they are each frame. A duration of 0 or less sets `toAlpha` at the first step and ends.
    static TweenHandle FadeAlpha(Graphic& graphic, float toAlpha, float seconds);
};

} // namespace platform
