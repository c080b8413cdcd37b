/*
 * Turns one JSON object into field values while a component or record visits its fields. The
 * handlers for stored values fetch their JSON through Take, test its type and write the field; an
 * absent key leaves the default. References to objects and components are queued with the builder,
 * as their targets may come later in the file, and each entry of a record list gets a nested
 * JsonFields of its own. RejectUnknownKeys has to come after the visit, because the visit is what
 * fills the list of known names.
 */
#include "platform/scene/JsonFields.h"

#include "platform/base/TypeName.h"
#include "platform/runtime/GameObject.h"
#include "platform/scene/TreeBuilder.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace platform {

// The builder and the JSON are held by reference and must outlive this object.
JsonFields::JsonFields(TreeBuilder& b, const nlohmann::json& j, std::string p, std::string o)
    : builder(b), json(j), pointer(std::move(p)), owner(std::move(o))
{}

const nlohmann::json* JsonFields::Take(std::string_view name, const std::string& expected)
{
    // Recorded even when the key is absent, so that an error about an unknown key can also list
    // the fields the file left out.
    known.emplace_back(name);
    auto found = json.find(std::string(name));
    const nlohmann::json* value = found == json.end() ? nullptr : &*found;
    // Reported after the keys are checked: a misspelt key says more than the field it failed to set.
    if (RequiredCount() > 0 && (!value || value->is_null()) && !missing)
        missing = Missing{Where(name), expected, value};
    // A list that is present but short fails at once: with three entries required, an array of two
    // is refused here, while a null or absent one is only noted in missing.
    if (RequiredCount() > 1 && value && value->is_array() && value->size() < RequiredCount())
        builder.Fail(Where(name), expected, value);
    return value;
}

std::string JsonFields::AtLeast() const
{
    return RequiredCount() > 1 ? "at least " + std::to_string(RequiredCount()) + " " : "";
}

std::string JsonFields::Where(std::string_view name) const { return PointerTo(pointer, std::string(name)); }

void JsonFields::RejectUnknownKeys(const std::set<std::string>& reserved) const
{
    for (auto& [key, value] : json.items()) {
        // The reserved keys are allowed although no field claims them.
        if (reserved.count(key) || std::find(known.begin(), known.end(), key) != known.end())
            continue;
        // With x and y visited, the message ends in "(x, y)", which shows the reader of a misspelt
        // key what could have been meant.
        std::string fields;
        for (auto& name : known)
            fields += (fields.empty() ? "" : ", ") + name;
        builder.Fail(PointerTo(pointer, key),
                     "a field of " + owner + (fields.empty() ? " (it has none)" : " (" + fields + ")"), nullptr);
    }
    // Take keeps only the first required field it finds unset, so the one reported is the first in
    // visiting order.
    if (missing)
        builder.FailMissing(missing->pointer, missing->expected, missing->found);
}

void JsonFields::OnBool(std::string_view name, bool& value)
{
    if (auto* j = Take(name, "true or false")) {
        // Fail must not return, since the conversion below relies on the type tested here. A JSON
        // null fails this test too; it does not stand for the default.
        if (!j->is_boolean())
            builder.Fail(Where(name), "true or false", j);
        value = j->get<bool>();
    }
}

void JsonFields::OnInt(std::string_view name, int& value)
{
    if (auto* j = Take(name, "a 32-bit integer")) {
        // The unsigned test catches values too large for long long, which wrap when converted:
        // 18446744073709551615 would read as -1 and pass both range comparisons. A number written
        // as 3.0 is a float in the JSON library and is refused.
        if (!j->is_number_integer() || j->get<long long>() < std::numeric_limits<int>::min() ||
            j->get<long long>() > std::numeric_limits<int>::max() ||
            (j->is_number_unsigned() && j->get<unsigned long long>() > std::numeric_limits<int>::max()))
            builder.Fail(Where(name), "a 32-bit integer", j);
        value = j->get<int>();
    }
}

void JsonFields::OnFloat(std::string_view name, float& value)
{
    if (auto* j = Take(name, "a number")) {
        // Whole numbers pass as well, so 2 is read as 2.0.
        if (!j->is_number())
            builder.Fail(Where(name), "a number", j);
        value = j->get<float>();
    }
}

void JsonFields::OnString(std::string_view name, std::string& value)
{
    if (auto* j = Take(name, "a string")) {
        if (!j->is_string())
            builder.Fail(Where(name), "a string", j);
        value = j->get<std::string>();
    }
}

void JsonFields::OnObject(std::string_view name, GameObject*& value)
{
    auto* j = Take(name, "the path of an object in this file");
    // Null counts as unset here. If the field is required, Take has already noted it, and the
    // failure follows in RejectUnknownKeys.
    if (!j || j->is_null())
        return;
    if (!j->is_string())
        builder.Fail(Where(name), "the path of an object in this file", j);
    // The field is filled later through this address, so it must not move before the references
    // are resolved.
    GameObject** target = &value;
    builder.AddReference({Where(name), j->get<std::string>(), "", [target](GameObject& object) {
                              *target = &object;
                              // Whatever object the path leads to is accepted, regardless of the
                              // components it carries.
                              return true;
                          }});
}

void JsonFields::OnComponent(std::string_view name, std::string_view typeName, std::function<bool(Component*)> assign)
{
    auto* j = Take(name, "the path of an object carrying a " + DemangledName(std::string(typeName).c_str()));
    if (!j || j->is_null())
        return;
    if (!j->is_string())
        builder.Fail(Where(name), "the path of an object in this file", j);
    builder.AddReference({Where(name), j->get<std::string>(), DemangledName(std::string(typeName).c_str()),
                          [assign = std::move(assign)](GameObject& object) {
                              // Components are offered in their order on the object until assign
                              // takes one, so the first match wins. False reports that none of
                              // them fitted.
                              for (size_t i = 0; i < object.ComponentCount(); ++i) {
                                  if (assign(&object.ComponentAt(i)))
                                      return true;
                              }
                              return false;
                          }});
}

void JsonFields::OnPrefab(std::string_view name, PrefabRef& value)
{
    auto* j = Take(name, "the path of a prefab file under the assets");
    if (!j || j->is_null())
        return;
    if (!j->is_string())
        builder.Fail(Where(name), "the path of a prefab file under the assets", j);
    // Resolved at once instead of being queued. The pointer goes along because a prefab building a
    // copy finds its nested prefabs by their place in the file, not by their path.
    value = builder.ResolvePrefab(j->get<std::string>(), Where(name));
}

namespace {

const char* const ColorForm = "a colour, \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]";
const char* const SpriteForm = "a picture, \"file.png\" or {\"file\": \"file.png\", \"rect\": [x, y, w, h]}";

std::string Choices(std::span<const EnumName> names)
{
    std::string choices;
    for (auto& entry : names)
        choices += (choices.empty() ? "" : ", ") + std::string(entry.name);
    return choices;
}

bool IsNumberArray(const nlohmann::json& j, size_t size)
{
    // The exact size matters, as the callers index the array without further checks.
    if (!j.is_array() || j.size() != size)
        return false;
    for (auto& item : j) {
        if (!item.is_number())
            return false;
    }
    return true;
}

} // namespace

void JsonFields::OnVec2(std::string_view name, Vec2& value)
{
    if (auto* j = Take(name, "[x, y]")) {
        if (!IsNumberArray(*j, 2))
            builder.Fail(Where(name), "[x, y]", j);
        value = {(*j)[0].get<float>(), (*j)[1].get<float>()};
    }
}

void JsonFields::OnColor(std::string_view name, Color& value)
{
    auto* j = Take(name, ColorForm);
    if (!j)
        return;
    if (j->is_string()) {
        // A string that FromHex rejects falls through to the failure at the end, as does an array
        // that is not four numbers.
        if (auto parsed = Color::FromHex(j->get<std::string>())) {
            value = *parsed;
            return;
        }
    } else if (IsNumberArray(*j, 4)) {
        value = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), (*j)[3].get<float>()};
        return;
    }
    builder.Fail(Where(name), ColorForm, j);
}

void JsonFields::OnSprite(std::string_view name, SpriteRef& value)
{
    auto* j = Take(name, SpriteForm);
    if (!j || j->is_null())
        return;
    if (j->is_string()) {
        value = {j->get<std::string>(), std::nullopt};
        return;
    }
    if (j->is_object()) {
        auto file = j->find("file");
        auto rect = j->find("rect");
        bool rectOk = rect == j->end() || IsNumberArray(*rect, 4);
        // The key count refuses stray keys: with a rect there must be exactly two keys, without
        // one exactly one, so a file next to a misspelt rect is an error and not a whole picture.
        if (file != j->end() && file->is_string() && rectOk && j->size() == (rect == j->end() ? 1u : 2u)) {
            value.file = file->get<std::string>();
            if (rect != j->end())
                value.rect = Rect{(*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(),
                                  (*rect)[3].get<float>()};
            return;
        }
    }
    builder.Fail(Where(name), SpriteForm, j);
}

void JsonFields::OnAudioClip(std::string_view name, AudioClipRef& value)
{
    auto* j = Take(name, "the path of a sound file under the assets, \"sounds/file.wav\"");
    if (!j || j->is_null())
        return;
    if (!j->is_string())
        builder.Fail(Where(name), "the path of a sound file under the assets, \"sounds/file.wav\"", j);
    value = {j->get<std::string>()};
}

void JsonFields::OnComponentList(std::string_view name, std::string_view typeName, std::function<void(size_t)> resize,
                                 std::function<bool(size_t, Component*)> assign)
{
    auto* j = Take(name, "a list of " + AtLeast() + "object paths, each of an object carrying a " +
                             DemangledName(std::string(typeName).c_str()));
    if (!j)
        return;
    // Unlike a single reference, a list given as null is refused, since null is not an array.
    if (!j->is_array())
        builder.Fail(Where(name), "an array of object paths", j);
    // Sized before anything is queued, so that each deferred assignment finds its slot. An empty
    // array gives an empty list.
    resize(j->size());
    // The queued callbacks run after this call has returned, so they share ownership of one
    // assign, and each passes the index it captured.
    auto shared = std::make_shared<std::function<bool(size_t, Component*)>>(std::move(assign));
    for (size_t i = 0; i < j->size(); ++i) {
        const auto& item = (*j)[i];
        std::string itemPointer = PointerTo(Where(name), std::to_string(i));
        if (!item.is_string())
            builder.Fail(itemPointer, "the path of an object in this file", &item);
        builder.AddReference({itemPointer, item.get<std::string>(), DemangledName(std::string(typeName).c_str()),
                              [shared, i](GameObject& object) {
                                  for (size_t c = 0; c < object.ComponentCount(); ++c) {
                                      if ((*shared)(i, &object.ComponentAt(c)))
                                          return true;
                                  }
                                  return false;
                              }});
    }
}

void JsonFields::OnEnum(std::string_view name, int& value, std::span<const EnumName> names)
{
    auto* j = Take(name, "one of " + Choices(names));
    if (!j)
        return;
    if (j->is_string()) {
        auto text = j->get<std::string>();
        for (auto& entry : names) {
            // The match is exact, including case. Text that matches no name leaves the loop and
            // reaches the failure at the end.
            if (entry.name == text) {
                value = entry.value;
                return;
            }
        }
    } else if (j->is_number_integer() && j->get<long long>() >= std::numeric_limits<int>::min() &&
               j->get<long long>() <= std::numeric_limits<int>::max()) {
        // A number is taken as it stands and need not belong to a listed name.
        value = j->get<int>();
        return;
    }
    builder.Fail(Where(name), "one of " + Choices(names) + ", or a number", j);
}

void JsonFields::OnList(std::string_view name, std::function<void(size_t)> resize,
                        std::function<void(size_t, Fields&)> visitItem)
{
    auto* j = Take(name, "a list of " + AtLeast() + "objects");
    if (!j)
        return;
    if (!j->is_array())
        builder.Fail(Where(name), "an array", j);
    // Resizing once, before the first entry is visited, keeps the entries in place afterwards; a
    // reference field inside an entry queues its own address, which a later resize could
    // invalidate.
    resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        std::string itemPointer = PointerTo(Where(name), std::to_string(i));
        const auto& item = (*j)[i];
        if (!item.is_object())
            builder.Fail(itemPointer, "an object", &item);
        JsonFields fields(builder, item, itemPointer, "an entry of " + owner + "." + std::string(name));
        visitItem(i, fields);
        // Each entry has its own known names and its own missing field, so it is checked
        // separately, with no reserved keys.
        fields.RejectUnknownKeys({});
    }
}

// Take is not called, so the name does not become known, and a key written for an injected field
// is refused like a misspelt one.
void JsonFields::OnInject(std::string_view name, std::type_index type, std::function<void(void*)>)
{
    // Injected fields are not in the file; the scene's installers are checked for them once it is read.
    if (RequiredCount() > 0)
        builder.AddNeededService(Where(name), type);
}

} // namespace platform
