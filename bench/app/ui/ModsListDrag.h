#pragma once

// The mods list following a finger, frame by frame, for the benchmarks that time it with few entries and with
// thousands: the same gesture, so the two figures compare.

#include <benchmark/benchmark.h>

namespace platform {
class Engine;
}

namespace bench {

// Runs the benchmark's loop on the shipped mods page (open, its list at the top): each iteration moves the finger
// and draws one whole frame. Fails the benchmark when a frame drew nothing or the list did not follow.
void DragModsListFrames(benchmark::State& state, platform::Engine& engine);

} // namespace bench
