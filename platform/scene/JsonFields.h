#pragma once

// Sets a component's (or a record's) fields from one JSON object, checking each value's type, and afterwards
// rejects keys that name no field.

#include "platform/runtime/Fields.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class TreeBuilder;

class JsonFields : public Fields {
public:
    // `pointer` is where `json` sits in its file; `owner` names the type in messages.
    JsonFields(TreeBuilder& builder, const nlohmann::json& json, std::string pointer, std::string owner);

    // Fails on the first key that is neither a visited field nor one of `reserved`, then on the first required
    // field that the JSON leaves unset.
    void RejectUnknownKeys(const std::set<std::string>& reserved) const;

protected:
    void OnBool(std::string_view name, bool& value) override;
    void OnInt(std::string_view name, int& value) override;
    void OnFloat(std::string_view name, float& value) override;
    void OnString(std::string_view name, std::string& value) override;
    void OnObject(std::string_view name, GameObject*& value) override;
    void OnPrefab(std::string_view name, PrefabRef& value) override;
    void OnVec2(std::string_view name, Vec2& value) override;
    void OnColor(std::string_view name, Color& value) override;
    void OnSprite(std::string_view name, SpriteRef& value) override;
    void OnAudioClip(std::string_view name, AudioClipRef& value) override;
    void OnComponentList(std::string_view name, std::string_view typeName, std::function<void(size_t)> resize,
                         std::function<bool(size_t, Component*)> assign) override;
    void OnComponent(std::string_view name, std::string_view typeName, std::function<bool(Component*)> assign) override;
    void OnEnum(std::string_view name, int& value, std::span<const EnumName> names) override;
    void OnList(std::string_view name, std::function<void(size_t)> resize,
                std::function<void(size_t, Fields&)> visitItem) override;
    void OnInject(std::string_view name, std::type_index type, std::function<void(void*)> assign) override;

private:
    // The value stored under a serialized field, or null when the file leaves it at its default. Fails, with
    // `expected` as what should be there, when a required field is absent, null or short of entries.
    const nlohmann::json* Take(std::string_view name, const std::string& expected);
    std::string Where(std::string_view name) const;
    // "at least N " inside a Required form for N entries of a list.
    std::string AtLeast() const;

    TreeBuilder& builder;
    const nlohmann::json& json;
    std::string pointer;
    std::string owner;
    std::vector<std::string> known;
    struct Missing {
        std::string pointer;
        std::string expected;
        const nlohmann::json* found;
    };
    std::optional<Missing> missing;
};

} // namespace platform
