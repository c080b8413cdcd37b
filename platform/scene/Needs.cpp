/*
 * Turns a component's unmet need into a load failure at the right place in its file. An empty
 * field name points at the component, a field absent from the JSON at where it would stand, and a
 * present one at its value, which is passed on as what was found.
 */
#include "platform/scene/Needs.h"

#include "platform/scene/TreeBuilder.h"

namespace platform {

Needs::Needs(const TreeBuilder& b, const nlohmann::json& c, std::string p)
    : builder(b), component(c), pointer(std::move(p))
{}

void Needs::Require(bool met, std::string_view field, const std::string& expected) const
{
    if (met)
        return;
    if (field.empty())
        builder.FailMissing(pointer, expected, nullptr);
    auto found = component.find(std::string(field));
    if (found == component.end())
        builder.FailMissing(PointerTo(pointer, std::string(field)), expected, nullptr);
    builder.Fail(PointerTo(pointer, std::string(field)), expected, &*found);
}

std::string Needs::ATypeName(const std::string& qualified)
{
    auto scope = qualified.rfind("::");
    // "platform::AudioSource" is cut to "AudioSource" and becomes "an AudioSource"; a name without
    // a scope is kept whole.
    std::string name = scope == std::string::npos ? qualified : qualified.substr(scope + 2);
    bool vowel = !name.empty() && std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
    return (vowel ? "an " : "a ") + name;
}

} // namespace platform
