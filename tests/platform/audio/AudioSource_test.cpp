/*
 * Exercises an audio source with a dummy audio system: volume limits, how long a one-shot counts
 * as playing, and what happens when a clip cannot be played. Playback is followed by running
 * engine frames of a fixed length, so the results depend on the frame clock and not on real
 * waiting.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "support/LogCapture.h"
#include "tests/platform/support/DummyAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

using testing::AddDummyAudio;

constexpr double Frame = 1.0 / 60;
const AudioClipRef Click{"sounds/click.wav"};

TEST(AudioSource, VolumeIsClampedToZeroToOne)
{
    struct Case {
        float set;
        float expected;
    };
    constexpr float Inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases{{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f},
                                  {-0.5f, 0.0f},  {Inf, 1.0f},  {-Inf, 0.0f}, {std::nanf(""), 0.0f}};
    Engine engine;
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Starts each case from a value that is none of the expected ones, so a call that was
        // ignored instead of clamped would show.
        source.SetVolume(0.5f);
        source.SetVolume(c.set);
        EXPECT_EQ(source.Volume(), c.expected);
    }
}

TEST(AudioSource, OneShotSoundsForItsClipLengthOnTheFrameClock)
{
    Engine engine;
    AudioSystem& audio = AddDummyAudio(engine);
    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    auto length = audio.ClipLength(Click);
    ASSERT_TRUE(length);
    // 1764 samples at 44.1 kHz, whatever format the device converted them to.
    EXPECT_NEAR(*length, 0.040, 1e-9);

    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(Click);
    EXPECT_TRUE(source.IsPlaying());
    // Runs while the next frame would still end before the clip does, which relies on the clock
    // starting at 0. For 0.040 s and frames of about 0.0167 s that is two frames, up to 0.033 s;
    // the third, below, reaches 0.050 s and ends the sound.
    while (Time::Realtime() + Frame < *length) {
        engine.RunFrame(Frame);
        EXPECT_TRUE(source.IsPlaying()) << "at " << Time::Realtime();
    }
    engine.RunFrame(Frame);
    EXPECT_FALSE(source.IsPlaying()) << "at " << Time::Realtime();
}

TEST(AudioSource, StaysSilentButWorksWhenItCannotPlayAndReportsABadClipOnce)
{
    struct Case {
        std::string name;
        bool withAudio;
        AudioClipRef clip;
        // Error entries after three attempts, each containing `text`.
        size_t errors;
        std::string text;
    };
    const std::vector<Case> cases{
        {"no audio system", false, Click, 0, ""},
        {"missing file", true, {"sounds/none.wav"}, 1, "sounds/none.wav"},
        {"not a sound", true, {"scenes/main.scene.json"}, 1, "scenes/main.scene.json"},
        {"outside the assets", true, {"../CMakeLists.txt"}, 1, "../CMakeLists.txt"},
        {"empty clip field", true, {}, 1, "empty clip field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Engine engine;
        if (c.withAudio) {
            ASSERT_TRUE(AddDummyAudio(engine).IsDeviceOpen());
        }
        auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
        // The same clip is tried three times, with a frame after each, yet a bad one may log a
        // single error.
        for (int attempt = 0; attempt < 3; ++attempt) {
            source.PlayOneShot(c.clip);
            EXPECT_FALSE(source.IsPlaying());
            engine.RunFrame(Frame);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        // Matching the total count above means that each logged error names the clip at fault.
        EXPECT_EQ(log.Count(LogLevel::Error, c.text), c.errors);
        // A good clip still plays afterwards: one bad file silences only itself.
        if (c.withAudio) {
            source.PlayOneShot(Click);
            EXPECT_TRUE(source.IsPlaying());
        }
    }
}

} // namespace
} // namespace platform
