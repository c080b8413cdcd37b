#include "platform/ui/LocalizedLabel.h"

#include "platform/runtime/Engine.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(LocalizedLabel, ArgumentsFillTheirPlacesInTheText)
{
    // Without a localization service the text is the fallback naming table and key; a key can hold places too.
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        const char* shows;
    };
    const Case cases[] = {
        {"one place", "write to {contact}", "a@b.example", "write to a@b.example"},
        {"every place", "{contact} or {contact}", "x", "x or x"},
        {"a value holding its own place", "{contact}.", "{contact}", "{contact}."},
        {"no place", "plain", "x", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GameObject& object = engine.CreateObject("Text");
        Label& label = object.AddComponent<Label>();
        auto& localized = object.AddComponent<LocalizedLabel>();
        localized.SetKey(c.key);
        std::string fallback = label.Text();
        localized.SetArgument("contact", c.value);
        std::string expected = fallback;
        expected.replace(expected.find(c.key), std::string(c.key).size(), c.shows);
        EXPECT_EQ(label.Text(), expected);
    }
}

} // namespace
} // namespace platform
