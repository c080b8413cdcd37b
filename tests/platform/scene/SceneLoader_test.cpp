/*
 * Checks that a JSON scene file turns into the right objects and field values, and that a bad one
 * is refused with a single line naming the file, the place in it and what was expected there. The
 * component types below list their fields in Visit, and the loader matches the keys of the file
 * against those names. The fixture writes files into a temporary directory, loads from there and
 * collects the root objects in `roots`, which a test either inspects directly or hands to the
 * engine through StartScene.
 */
#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace platform;

namespace {

enum class Mood { Calm = 1, Busy = 2 };
// The names a file may use for Mood, with the values they stand for. The numbers must agree with
// the enum, and the error message for an unknown name lists the names in this order.
constexpr std::array<EnumName, 2> MoodNames{{{"Calm", 1}, {"Busy", 2}}};
// The parameter only selects the overload by its type; its value is not read. The returned span
// stays valid because the table has static storage.
std::span<const EnumName> EnumNames(Mood) { return MoodNames; }

// A record inside a list rather than a component. Keys missing from the file leave the initial
// values in place.
struct Entry {
    int weight = 0;
    std::string label;
    void Visit(Fields& f)
    {
        f.Field("weight", weight);
        f.Field("label", label);
    }
};

// Has no fields, so any key beside "type" is an error. It also serves as the component that a path
// in Probe can point to.
class Target : public Component {};

struct Clock {};

// Cannot work without a Clock.
class Timed : public Component {
public:
    // The pointer is filled from a bound service and not from a value in the file; with no such
    // service the load fails.
    void Visit(Fields& f) override { f.InjectRequired("clock", clock); }
    Clock* clock = nullptr;
};

// One field of every kind the loader sets.
class Probe : public Component {
public:
    // The strings are the keys used in the scene file, so a member left out here could not be set
    // from it.
    void Visit(Fields& f) override
    {
        f.Field("flag", flag);
        f.Field("count", count);
        f.Field("ratio", ratio);
        f.Field("text", text);
        f.Field("other", other);
        f.Field("target", target);
        f.Field("mood", mood);
        f.Field("entries", entries);
        f.Field("prefab", prefab);
    }
    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string text;
    // Written in the file as an object path such as "B/C". The pointer does not own the object.
    GameObject* other = nullptr;
    // Also written as an object path, but it resolves to the Target component on that object and
    // fails if the object carries none.
    Target* target = nullptr;
    Mood mood = Mood::Calm;
    std::vector<Entry> entries;
    // Written as the path of a prefab file below the assets directory. That file is read along
    // with the scene, so an error in it fails the scene's load.
    PrefabRef prefab;
};

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest()
    {
        // These strings are what "type" may say in a file; a name that is not registered is
        // refused.
        registry->Register<Probe>("Probe");
        registry->Register<Target>("Target");
        registry->Register<Timed>("Timed");
    }

    // Can be called repeatedly in one test: the file is overwritten and the roots of the previous
    // load are dropped first.
    Status Load(const std::string& scene)
    {
        assets.Write("scene.json", scene);
        SceneLoader loader(engine, registry, assets.Path());
        roots.clear();
        return loader.LoadScene("scene.json", roots);
    }

    TempDir assets;
    std::shared_ptr<ComponentRegistry> registry = std::make_shared<ComponentRegistry>();
    Engine engine;
    // Declared after the engine so that it is destroyed first: the objects were built for that
    // engine and must not outlive it.
    std::vector<std::unique_ptr<GameObject>> roots;
};

// "A" refers to "B" and "B/C", which come later in the file, so paths can only be resolved once
// all objects exist. "B" being inactive does not get in the way.
TEST_F(SceneLoaderTest, SetsEveryKindOfFieldAndResolvesPaths)
{
    assets.Write("prefabs/item.json", R"({"name": "Item", "components": [{"type": "Target"}]})");
    Status loaded = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "flag": true, "count": -7, "ratio": 0.5, "text": "hi",
            "other": "B/C", "target": "B", "mood": "Busy", "entries": [{"weight": 3, "label": "x"}, {}],
            "prefab": "prefabs/item.json"}]},
        {"name": "B", "active": false, "components": [{"type": "Target"}], "children": [{"name": "C"}]}]})");
    ASSERT_TRUE(loaded) << loaded.GetError().Message();
    ASSERT_EQ(roots.size(), 2u);
    auto* probe = roots[0]->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -7);
    EXPECT_FLOAT_EQ(probe->ratio, 0.5f);
    EXPECT_EQ(probe->text, "hi");
    EXPECT_EQ(probe->other, &roots[1]->Child(0));
    EXPECT_EQ(probe->target, roots[1]->GetComponent<Target>());
    EXPECT_EQ(probe->mood, Mood::Busy);
    ASSERT_EQ(probe->entries.size(), 2u);
    EXPECT_EQ(probe->entries[0].weight, 3);
    EXPECT_EQ(probe->entries[0].label, "x");
    // The second entry is `{}` in the file, so the weight keeps its initial 0.
    EXPECT_EQ(probe->entries[1].weight, 0);
    EXPECT_FALSE(roots[1]->ActiveSelf());
    EXPECT_FALSE(probe->prefab.IsEmpty());
}

TEST_F(SceneLoaderTest, InstantiatingGivesAFreshCopyEachTime)
{
    // The path inside a prefab starts with the name of the prefab's own root, hence "Item/Inner".
    assets.Write("prefabs/item.json",
                 R"({"name": "Item", "components": [{"type": "Probe", "count": 4, "other": "Item/Inner"}],
        "children": [{"name": "Inner"}]})");
    Status loaded =
        Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": "prefabs/item.json"}]}]})");
    ASSERT_TRUE(loaded) << loaded.GetError().Message();
    // Leaves `roots` without the objects; from here on they are reached through the engine.
    engine.StartScene(std::move(roots));
    GameObject& a = engine.Root(0);
    auto& template_ = a.GetComponent<Probe>()->prefab;
    GameObject& first = Instantiate(template_, a);
    // Changed before the second copy is made. That copy still reads 4 from the file, so it comes
    // from the template and not from the first copy.
    first.GetComponent<Probe>()->count = 9;
    GameObject& second = Instantiate(template_, a);
    EXPECT_EQ(a.ChildCount(), 2u);
    EXPECT_EQ(second.GetComponent<Probe>()->count, 4);
    // References inside a copy point into that copy.
    EXPECT_EQ(second.GetComponent<Probe>()->other, &second.Child(0));
    EXPECT_EQ(first.GetComponent<Probe>()->other, &first.Child(0));
    EXPECT_TRUE(second.IsLive());
}

TEST_F(SceneLoaderTest, RejectsBadFilesWithOneClearLine)
{
    struct Case {
        const char* what;
        const char* scene;
        // Searched for as part of the line, because the assets directory comes before the file
        // name and some lines run on past the quoted text.
        const char* message;
    };
    // The place is written as a path with indexes from 0: /objects/0/components/0/count is the
    // "count" of the first component of the first object. Syntax errors give line and column from
    // 1 instead: in the second line of the first case, the `}` standing where a value belongs is
    // the 12th character. 4294967296 is 2 to the power of 32, so cutting it down to 32 bits would
    // quietly yield 0.
    const Case cases[] = {
        {"not JSON", "{\"objects\": [\n  {\"name\": }]}",
         "scene.json: line 2, column 12: expected JSON text, found a syntax error while parsing value"},
        {"no objects", R"({})", "scene.json: /objects: expected an array of objects, found an unknown key"},
        {"extra top key", R"({"objects": [], "x": 1})", "scene.json: /x: expected only \"objects\""},
        {"unnamed object", R"({"objects": [{}]})", "scene.json: /objects/0/name: expected the object's name"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         "scene.json: /objects/0/colour: expected one of name, active, components, children"},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "scene.json: /objects/0/components/0/type: expected a known component type, found \"Nope\""},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Target", "speed": 2}]}]})",
         "scene.json: /objects/0/components/0/speed: expected a field of Target (it has none), found an unknown key"},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": "7"}]}]})",
         "scene.json: /objects/0/components/0/count: expected a 32-bit integer, found \"7\""},
        {"integer too big", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4294967296}]}]})",
         "scene.json: /objects/0/components/0/count: expected a 32-bit integer, found 4294967296"},
        {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Sleepy"}]}]})",
         "scene.json: /objects/0/components/0/mood: expected one of Calm, Busy, or a number, found \"Sleepy\""},
        {"bad record field",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "entries": [{"weight": true}]}]}]})",
         "scene.json: /objects/0/components/0/entries/0/weight: expected a 32-bit integer, found true"},
        {"missing object", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "A/Gone"}]}]})",
         "scene.json: /objects/0/components/0/other: expected the path of an object in this file, found \"A/Gone\""},
        {"component missing", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A"}]}]})",
         "scene.json: /objects/0/components/0/target: expected the path of an object carrying a (anonymous "
         "namespace)::Target"},
        {"missing prefab", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": "nope.json"}]}]})",
         "scene.json: /objects/0/components/0/prefab: expected the path of a prefab file under"},
        {"bad prefab", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": "bad.json"}]}]})",
         "bad.json: /components/0/type: expected a known component type, found \"Gone\""},
        {"self-containing prefab",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": "loop.json"}]}]})",
         "loop.json: (top): expected a prefab that does not contain itself"},
    };
    // Errors inside a prefab name the prefab's file, not the scene that refers to it.
    assets.Write("bad.json", R"({"name": "Bad", "components": [{"type": "Gone"}]})");
    // Refers to itself, so loading it without a check for cycles would never come to an end.
    assets.Write("loop.json", R"({"name": "Loop", "components": [{"type": "Probe", "prefab": "loop.json"}]})");
    for (auto& c : cases) {
        Status loaded = Load(c.scene);
        ASSERT_FALSE(loaded) << c.what;
        const std::string line = loaded.GetError().Message();
        EXPECT_NE(line.find(c.message), std::string::npos) << c.what << ": " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.what;
        // A refused scene hands out no partly built objects.
        EXPECT_TRUE(roots.empty()) << c.what;
    }
}

// The same scene is loaded twice, and the service added in between is the only difference.
TEST_F(SceneLoaderTest, RequiredServiceMayComeFromThePlatformAndIsRefusedWhenNothingBindsIt)
{
    const std::string scene = R"({"objects": [{"name": "A", "components": [{"type": "Timed"}]}]})";
    Status loaded = Load(scene);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.GetError().Message().find(
                  "scene.json: /objects/0/components/0/clock: expected a (anonymous namespace)::Clock "
                  "bound by an installer of the scene, found none"),
              std::string::npos)
        << loaded.GetError().Message();

    // The engine takes ownership; the reference is kept to check below that this very instance was
    // injected.
    Clock& clock = engine.AddService(std::make_unique<Clock>());
    loaded = Load(scene);
    ASSERT_TRUE(loaded) << loaded.GetError().Message();
    engine.StartScene(std::move(roots));
    EXPECT_EQ(engine.Root(0).GetComponent<Timed>()->clock, &clock);
}

TEST_F(SceneLoaderTest, MissingSceneFileIsNamed)
{
    SceneLoader loader(engine, registry, assets.Path());
    Status loaded = loader.LoadScene("absent.json", roots);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.GetError().kind, ErrorKind::Missing);
    // Here the whole line is compared. "(top)" stands for the file as a whole, as there is no
    // place inside it to name.
    EXPECT_EQ(loaded.GetError().Message(),
              (assets.Path() / "absent.json").string() + ": (top): expected a readable file, found none");
}

} // namespace
