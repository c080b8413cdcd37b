#include "platform/scene/TreeBuilder.h"

#include "platform/runtime/GameObject.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/Needs.h"

namespace platform {

std::string DescribeJson(const nlohmann::json& value)
{
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    std::string text = value.dump();
    constexpr size_t MaxShown = 60;
    return text.size() > MaxShown ? text.substr(0, MaxShown) + "..." : text;
}

std::string PointerTo(const std::string& parent, const std::string& key)
{
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return parent + "/" + escaped;
}

TreeBuilder::TreeBuilder(Engine& e, const ComponentRegistry& r, std::string f, PrefabResolver p)
    : engine(e), registry(r), file(std::move(f)), resolver(std::move(p))
{}

void TreeBuilder::Fail(const std::string& pointer, const std::string& expected, const nlohmann::json* found) const
{
    std::string message = "expected " + expected;
    message += found ? ", found " + DescribeJson(*found) : ", found an unknown key";
    throw LoadFailure(LoadError(file, pointer, message));
}

void TreeBuilder::FailMissing(const std::string& pointer, const std::string& expected,
                              const nlohmann::json* found) const
{
    throw LoadFailure(
        LoadError(file, pointer, "expected " + expected + ", found " + (found ? DescribeJson(*found) : "none")));
}

std::string TreeBuilder::PointerOf(const Component& component) const
{
    for (auto& each : built) {
        if (each.component == &component)
            return each.pointer;
    }
    return {};
}

std::unique_ptr<GameObject> TreeBuilder::BuildObject(const nlohmann::json& json, const std::string& pointer)
{
    return BuildObject(json, pointer, 0);
}

std::unique_ptr<GameObject> TreeBuilder::BuildObject(const nlohmann::json& json, const std::string& pointer,
                                                     size_t depth)
{
    if (!json.is_object())
        Fail(pointer, "an object", &json);
    if (depth > MaxDepth)
        Fail(pointer, "objects nested at most " + std::to_string(MaxDepth) + " deep", &json);
    static const std::set<std::string> objectKeys{"name", "active", "components", "children"};
    for (auto& [key, value] : json.items()) {
        if (!objectKeys.count(key))
            Fail(PointerTo(pointer, key), "one of name, active, components, children", nullptr);
    }
    auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty())
        Fail(PointerTo(pointer, "name"), "the object's name, a non-empty string without '/'",
             name == json.end() ? nullptr : &*name);
    if (name->get<std::string>().find('/') != std::string::npos)
        Fail(PointerTo(pointer, "name"), "a name without '/'", &*name);

    auto object = std::make_unique<GameObject>(engine, name->get<std::string>());
    if (auto active = json.find("active"); active != json.end()) {
        if (!active->is_boolean())
            Fail(PointerTo(pointer, "active"), "true or false", &*active);
        object->SetActive(active->get<bool>());
    }

    if (auto components = json.find("components"); components != json.end()) {
        std::string listPointer = PointerTo(pointer, "components");
        if (!components->is_array())
            Fail(listPointer, "an array of components", &*components);
        for (size_t i = 0; i < components->size(); ++i) {
            const auto& entry = (*components)[i];
            std::string entryPointer = PointerTo(listPointer, std::to_string(i));
            if (!entry.is_object())
                Fail(entryPointer, "a component object with a \"type\"", &entry);
            auto type = entry.find("type");
            if (type == entry.end() || !type->is_string())
                Fail(PointerTo(entryPointer, "type"), "the name of a component type",
                     type == entry.end() ? nullptr : &*type);
            auto component = registry.Create(type->get<std::string>());
            if (!component)
                Fail(PointerTo(entryPointer, "type"), "a known component type", &*type);
            JsonFields fields(*this, entry, entryPointer, type->get<std::string>());
            component->Visit(fields);
            fields.RejectUnknownKeys({"type"});
            built.push_back({component.get(), &entry, entryPointer});
            object->Attach(std::move(component), type->get<std::string>());
        }
    }

    if (auto children = json.find("children"); children != json.end()) {
        std::string listPointer = PointerTo(pointer, "children");
        if (!children->is_array())
            Fail(listPointer, "an array of objects", &*children);
        for (size_t i = 0; i < children->size(); ++i)
            object->AddChild(BuildObject((*children)[i], PointerTo(listPointer, std::to_string(i)), depth + 1));
    }
    return object;
}

void TreeBuilder::ResolveReferences(const std::vector<GameObject*>& roots)
{
    for (auto& reference : references) {
        std::string_view path = reference.path;
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        GameObject* target = nullptr;
        for (GameObject* root : roots) {
            if (root->Name() == head) {
                target = slash == std::string_view::npos ? root : root->Find(path.substr(slash + 1));
                break;
            }
        }
        nlohmann::json shown = reference.path;
        if (!target)
            Fail(reference.pointer, "the path of an object in this file", &shown);
        if (!reference.assign(*target))
            Fail(reference.pointer, "the path of an object carrying a " + reference.expectedType, &shown);
    }
    references.clear();
    for (auto& each : built)
        each.component->CheckNeeds(Needs(*this, *each.json, each.pointer));
}

} // namespace platform
