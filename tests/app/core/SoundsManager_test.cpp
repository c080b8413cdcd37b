/*
 * Drives the sound manager inside a small engine with a dummy audio system and a preferences store
 * in a temporary folder. Setting a level changes three things together: the source's volume, the
 * sound flag and the stored value. The flag alone decides whether a click may play, and it can be
 * switched without touching the other two. Launch builds the scene for each test and resets the
 * flag, which outlives any one engine.
 */
#include "app/core/SoundsManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Time.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "support/TempDir.h"
#include "tests/platform/support/DummyAudio.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using platform::AudioClipRef;
using platform::AudioSource;
using platform::PreferencesStore;

using CoreV2::Core::SoundsManager;

namespace {

constexpr double Frame = 1.0 / 60;

// Sets the serialized clip field as the scene loader would, by its name.
class ClipField : public platform::Fields {
public:
    explicit ClipField(AudioClipRef value) : clip(std::move(value)) {}

protected:
    // Other clip fields keep their value, so renaming the manager's field would leave it without a
    // clip.
    void OnAudioClip(std::string_view name, AudioClipRef& value) override
    {
        if (name == "clickClip")
            value = clip;
    }

private:
    AudioClipRef clip;
};

// A launch's core object as the scene has it: an audio source and the manager, in an engine with a preferences store
// and the audio system. The flag is the process's, so it is put back to its launch value.
struct Launch {
    Launch()
    {
        store = &engine.AddService(std::make_unique<PreferencesStore>(PrefsFile()));
        audio = &platform::testing::AddDummyAudio(engine);
        auto& core = engine.CreateObject("Core");
        source = &core.AddComponent<AudioSource>();
        manager = &core.AddComponent<SoundsManager>();
        ClipField clip({"sounds/click.wav"});
        manager->Visit(clip);
        // An earlier test may have left the flag on, and the case "at launch, before the level is
        // set" expects it off.
        manager->SetIsSoundOn(false);
    }

    std::filesystem::path PrefsFile() const { return dir.Path() / "prefs.json"; }

    // Declared before the engine, so it is destroyed after it: the folder is still there while the
    // engine and its store are torn down.
    TempDir dir;
    platform::Engine engine;
    // This pointer and the ones below own nothing; they refer to objects that live in the engine.
    PreferencesStore* store = nullptr;
    platform::AudioSystem* audio = nullptr;
    AudioSource* source = nullptr;
    SoundsManager* manager = nullptr;
};

TEST(SoundsManager, SettingTheLevelSetsVolumeAndFlagAndStoresItWithoutFlushing)
{
    struct Case {
        float level;
        float volume;
        bool soundOn;
    };
    // The flag is off just for a level equal to zero, which includes -0.0; even 1e-45, the
    // smallest float above zero, turns it on. With -0.5 the level is kept and stored as given
    // while the volume stops at 0.
    const std::vector<Case> cases{
        {0.0f, 0.0f, false},    {1.0f, 1.0f, true},   {0.5f, 0.5f, true},  {1e-6f, 1e-6f, true},
        {1e-45f, 1e-45f, true}, {-0.0f, 0.0f, false}, {-0.5f, 0.0f, true},
    };
    Launch app;
    auto* manager = app.manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        manager->SetSoundLevel(c.level);
        EXPECT_EQ(manager->SoundLevel(), c.level);
        EXPECT_EQ(app.source->Volume(), c.volume);
        EXPECT_EQ(manager->IsSoundOn(), c.soundOn);
        EXPECT_EQ(app.store->GetFloat("soundLv", -1.0f), c.level);
        EXPECT_TRUE(app.store->HasUnsavedChanges());
        // A second store opened on the same file sees only what was flushed, so a missing key
        // shows that the level is still in memory.
        EXPECT_FALSE(PreferencesStore(app.PrefsFile()).HasKey("soundLv")) << "the level reached the file";
    }
}

TEST(SoundsManager, ClickPlaysOnlyWhileTheSoundIsOn)
{
    struct Case {
        std::string name;
        std::optional<float> level;
        std::optional<bool> toggle;
        bool plays;
        float volume;
    };
    const std::vector<Case> cases{
        {"at launch, before the level is set", std::nullopt, std::nullopt, false, 1.0f},
        {"stored level 1", 1.0f, std::nullopt, true, 1.0f},
        {"stored level 0", 0.0f, std::nullopt, false, 0.0f},
        {"stored level 0, toggle on: plays inaudibly", 0.0f, true, true, 0.0f},
        {"level 1, toggle off", 1.0f, false, false, 1.0f},
        {"tiny level", 1e-6f, std::nullopt, true, 1e-6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launch app;
        auto& sounds = *app.manager;
        // The level goes first because setting it also sets the flag: level 0 followed by the
        // toggle on ends with the sound on at volume 0, while the other order would end with it
        // off.
        if (c.level)
            sounds.SetSoundLevel(*c.level);
        if (c.toggle)
            sounds.SetIsSoundOn(*c.toggle);

        sounds.PlayClick();
        EXPECT_EQ(app.source->IsPlaying(), c.plays);
        EXPECT_EQ(app.source->Volume(), c.volume);
    }
}

TEST(SoundsManager, SwitchingTheSoundChangesNeitherVolumeNorLevelNorStore)
{
    Launch app;
    auto* manager = app.manager;
    manager->SetSoundLevel(0.3f);
    // Stands for whatever the store held since: a switch that wrote the level would put 0.3 back.
    app.store->SetFloat("soundLv", 0.7f);
    // Covers both directions and a repeated value, so switching to the state already held is
    // checked too.
    for (bool on : {false, true, true, false, true}) {
        manager->SetIsSoundOn(on);
        EXPECT_EQ(manager->IsSoundOn(), on);
        EXPECT_EQ(app.source->Volume(), 0.3f);
        EXPECT_EQ(manager->SoundLevel(), 0.3f);
        EXPECT_EQ(app.store->GetFloat("soundLv"), 0.7f);
    }
}

TEST(SoundsManager, ClickIsSkippedWhileTheSourceIsPlaying)
{
    Launch app;
    auto* manager = app.manager;
    auto* source = app.source;
    auto length = app.audio->ClipLength({"sounds/click.wav"});
    ASSERT_TRUE(length);
    manager->SetSoundLevel(1.0f);
    manager->PlayClick();
    ASSERT_TRUE(source->IsPlaying());

    // A second click one frame later must not start: had it started, it would still sound when the first has ended.
    app.engine.RunFrame(Frame);
    manager->PlayClick();
    // The loop stops at the first frame at or past the clip's length, less than one frame late. A
    // second click started at one frame would last until Frame plus the length, so the source
    // could not be quiet yet.
    while (platform::Time::Realtime() < *length)
        app.engine.RunFrame(Frame);
    ASSERT_LT(platform::Time::Realtime(), Frame + *length);
    EXPECT_FALSE(source->IsPlaying());

    manager->PlayClick();
    EXPECT_TRUE(source->IsPlaying()) << "clicks play again once the source is quiet";
}

TEST(SoundsManager, WithoutAnAudioSourceOnItsObjectUseThrowsNamingTheFix)
{
    Launch app;
    auto& bare = app.engine.CreateObject("Bare").AddComponent<SoundsManager>();
    // With the sound off a click does not play, so the flag is turned on to make PlayClick need
    // its source.
    bare.SetIsSoundOn(true);
    const std::vector<std::function<void()>> uses{[&] { bare.PlayClick(); }, [&] { bare.SetSoundLevel(1.0f); }};
    for (const auto& use : uses) {
        try {
            use();
            // This records a failure without leaving the loop, so the second use is still tried.
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find("add an AudioSource"), std::string::npos) << error.what();
        }
    }
}

} // namespace
