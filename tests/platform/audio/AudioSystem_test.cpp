/*
 * Exercises the audio service against SDL's dummy driver, and once against a driver name that does
 * not exist. Each test builds its own engine and adds the service to it, then checks what a caller
 * sees: silence without a device, a mixer channel and volume for each one-shot, and a device held
 * only around sounds. The idle test drives time by running frames and compares it with the
 * engine's realtime clock.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Time.h"
#include "platform/runtime/Engine.h"
#include "support/LogCapture.h"
#include "tests/platform/support/DummyAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

using testing::AddDummyAudio;

const AudioClipRef Click{"sounds/click.wav"};

TEST(AudioSystem, WithoutADeviceLogsOnceAndEverySourceStaysSilent)
{
    LogCapture log;
    Engine engine;
    // SDL takes the driver name from the environment when its audio starts, so the bad name must
    // be set before the service is constructed. Resetting it to "dummy" afterwards keeps the bad
    // name from later tests in this process.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem& audio = engine.AddService(std::make_unique<AudioSystem>(MODSHELF_ASSETS_DIR));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(audio.IsDeviceOpen());
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot open the audio device"), 1u);

    auto& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    for (const AudioClipRef& clip : {Click, AudioClipRef{"sounds/none.wav"}}) {
        source.PlayOneShot(clip);
        EXPECT_FALSE(source.IsPlaying());
        EXPECT_FALSE(audio.ClipLength(clip));
    }
    // Counts errors of any text, so neither playing a clip nor asking for the length of a missing
    // one may log a second.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST(AudioSystem, OneShotStartsOnAChannelAtItsVolume)
{
    struct Case {
        float volume;
        int mixerVolume;
    };
    // Volumes outside 0 to 1 are clamped: 2.0 gives MIX_MAX_VOLUME and -1.0 gives 0.
    const std::vector<Case> cases{
        {1.0f, MIX_MAX_VOLUME}, {0.5f, MIX_MAX_VOLUME / 2}, {0.0f, 0}, {2.0f, MIX_MAX_VOLUME}, {-1.0f, 0}};
    Engine engine;
    AudioSystem& audio = AddDummyAudio(engine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        auto shot = audio.PlayOneShot(Click, c.volume);
        ASSERT_TRUE(shot) << "a one-shot at volume 0 still plays";
        ASSERT_GE(shot->channel, 0);
        ASSERT_LT(shot->channel, AudioSystem::Channels);
        // A volume of -1 makes Mix_Volume report the channel's volume without changing it.
        EXPECT_EQ(Mix_Volume(shot->channel, -1), c.mixerVolume);
    }
}

TEST(AudioSystem, OneShotStartsEvenWhenEveryChannelIsBusy)
{
    Engine engine;
    AudioSystem& audio = AddDummyAudio(engine);
    // Far more than there are channels, in far less real time than one click lasts.
    for (int i = 0; i < 3 * AudioSystem::Channels; ++i) {
        auto shot = audio.PlayOneShot(Click, 1.0f);
        ASSERT_TRUE(shot);
        ASSERT_GE(shot->channel, 0) << "one-shot " << i;
    }
}

// An open device has a thread mixing silence dozens of times a second: an idle app must not keep one.
TEST(AudioSystem, DeviceClosesWhenNothingHasSoundedForAWhileAndOpensAgainForTheNextSound)
{
    constexpr double Frame = 1.0 / 60;
    LogCapture log;
    Engine engine;
    // The stage is added before the service exists, so the lambda resolves the service when the
    // frame runs. The handle stays in a local for the whole test.
    FrameStageHandle closing = engine.AddFrameStage(
        FrameStage::Render, [&engine] { engine.Container().Resolve<AudioSystem>()->CloseWhenIdle(); });
    AudioSystem& audio = AddDummyAudio(engine);
    auto length = audio.ClipLength(Click);
    ASSERT_TRUE(length);
    // Seconds the device must stay open from now on; then it is closed within a frame.
    auto expectOpenFor = [&](double seconds, const char* after) {
        SCOPED_TRACE(after);
        double until = Time::Realtime() + seconds;
        // Stops one frame short of the deadline, so the device is never required open at the
        // deadline itself; the two frames after the loop carry the clock past it.
        while (Time::Realtime() + Frame < until) {
            engine.RunFrame(Frame);
            ASSERT_TRUE(audio.HoldsDevice()) << "closed at " << Time::Realtime();
        }
        engine.RunFrame(Frame);
        engine.RunFrame(Frame);
        EXPECT_FALSE(audio.HoldsDevice());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem keeps its threads";
    };
    expectOpenFor(AudioSystem::IdleSeconds, "opened");
    ASSERT_TRUE(audio.PlayOneShot(Click, 1.0f)) << "a closed device opens for a sound";
    expectOpenFor(*length + AudioSystem::IdleSeconds, "a one-shot");
    // Half the idle time passes between preparing and playing, yet the full clip length plus
    // IdleSeconds is expected afterwards: the countdown starts from the sound, not from the
    // preparation.
    audio.PrepareForSound();
    engine.RunFrame(AudioSystem::IdleSeconds / 2);
    ASSERT_TRUE(audio.PlayOneShot(Click, 1.0f));
    expectOpenFor(*length + AudioSystem::IdleSeconds, "prepared, then a one-shot");
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace platform
