/*
 * Loads small scene files through SceneLoader to see how a clip field is read from JSON: a string
 * replaces the path, null or a missing field keeps the default, and other types fail the load with
 * an error that names the field's place.
 */
#include "platform/runtime/AudioClipRef.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/Fields.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {
namespace {

class ClipHolder : public Component {
public:
    void Visit(Fields& f) override { f.Field("clip", clip); }
    // The non-empty default tells a field left alone, which stays "unset.wav", from one cleared by
    // an empty string.
    AudioClipRef clip{"unset.wav"};
};

TEST(AudioClipRef, SceneFilesNameAClipByItsPathUnderTheAssets)
{
    struct Case {
        std::string fieldJson;
        std::string file;
        // Empty when the scene loads.
        std::string error;
    };
    const std::string where = "/scene.json: /objects/0/components/0/clip: ";
    const std::vector<Case> cases{
        {R"("clip": "sounds/click.wav")", "sounds/click.wav", ""},
        {R"("clip": "")", "", ""},
        {R"("clip": null)", "unset.wav", ""},
        {"", "unset.wav", ""},
        {R"("clip": 3)", "", where + "expected the path of a sound file under the assets"},
        {R"("clip": {"file": "sounds/click.wav"})", "", where + "expected the path of a sound file under the assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldJson);
        TempDir assets;
        // The comma is added only when there is a field, since a trailing one would make the JSON
        // invalid.
        std::string component = R"({"type": "ClipHolder")" + (c.fieldJson.empty() ? "" : ", " + c.fieldJson) + "}";
        assets.Write("scene.json", R"({"objects": [{"name": "A", "components": [)" + component + "]}]}");
        auto registry = std::make_shared<ComponentRegistry>();
        registry->Register<ClipHolder>("ClipHolder");
        Engine engine;
        SceneLoader loader(engine, registry, assets.Path());
        std::vector<std::unique_ptr<GameObject>> roots;
        Status loaded = loader.LoadScene("scene.json", roots);
        if (!c.error.empty()) {
            ASSERT_FALSE(loaded);
            // Searches within the message because the full text may hold more than the expected
            // part.
            EXPECT_NE(loaded.GetError().Message().find(c.error), std::string::npos) << loaded.GetError().Message();
            continue;
        }
        ASSERT_TRUE(loaded) << loaded.GetError().Message();
        // Only the path is compared: no sound file is written to the folder, so loading the scene
        // does not need one.
        EXPECT_EQ(roots.at(0)->GetComponent<ClipHolder>()->clip.file, c.file);
    }
}

} // namespace
} // namespace platform
