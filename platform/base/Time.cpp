/*
 * Keeps the frame clock in one record. BeginFrame sets the frame's durations and EndFrame adds
 * them to the totals, so the two go in pairs and the totals stand still during a frame.
 */
#include "platform/base/Time.h"

namespace platform {

namespace {

struct Clock {
    double unscaledDelta = 0;
    double scaledDelta = 0;
    float deltaTime = 0;
    double scaledTime = 0;
    double realtime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};

Clock clock;

} // namespace

float Time::DeltaTime() { return clock.deltaTime; }
double Time::TimeSinceStart() { return clock.scaledTime; }
double Time::Realtime() { return clock.realtime; }
float Time::TimeScale() { return clock.timeScale; }
void Time::SetTimeScale(float scale) { clock.timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::FrameCount() { return clock.frameCount; }

void Time::Reset() { clock = Clock{}; }

void Time::BeginFrame(double unscaledDelta)
{
    clock.unscaledDelta = unscaledDelta;
    // Fixed here for the whole frame: a scale set later counts from the next one. At 0.5, 0.02
    // seconds become 0.01.
    clock.scaledDelta = unscaledDelta * clock.timeScale;
    clock.deltaTime = static_cast<float>(clock.scaledDelta);
}

void Time::EndFrame()
{
    clock.scaledTime += clock.scaledDelta;
    clock.realtime += clock.unscaledDelta;
    ++clock.frameCount;
}

} // namespace platform
