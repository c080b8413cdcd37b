#pragma once

// The frame clock. Static because app code reads it from anywhere, as it reads the engine's time on a device; the
// one Engine of the process drives it. Seconds are scaled by the time scale; the unscaled clock only moves forward
// and is what pacing measures against (virtual in headless runs, real in a window). UI thread only.

#include <cstdint>

namespace platform {

class Engine;

class Time {
public:
    // Scaled duration of the current frame.
    static float DeltaTime();
    // Scaled seconds since the first frame began.
    static double TimeSinceStart();
    // Unscaled seconds since the first frame began: a monotonic clock.
    static double Realtime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double unscaledDelta);
    static void EndFrame();
};

} // namespace platform
