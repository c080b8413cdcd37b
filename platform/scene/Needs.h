#pragma once

// What Component::CheckNeeds is handed: the component's place in its file, so that a need not met refuses the file
// with the loader's one line (file, JSON pointer, what was expected). Only the loader makes one.
//   void CheckNeeds(const platform::Needs& need) const override
//   {
//       need.OnSameObject<MainMenuView>(*this);
//       need.Require(popupDelay >= 0.5f, "popupDelay", "seconds, at least 0.5");
//   }

#include "platform/base/TypeName.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/GameObject.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace platform {

class TreeBuilder;

class Needs {
public:
    Needs(const TreeBuilder& builder, const nlohmann::json& component, std::string pointer);

    // Refuses the file unless `met`, at the component's field `field`, or at the component itself when `field` is
    // empty; `expected` says what the field or the component must be.
    void Require(bool met, std::string_view field, const std::string& expected) const;

    // Refuses the file unless the object carrying `self` also carries a T.
    template <class T>
    void OnSameObject(const Component& self) const
    {
        Require(self.Owner().GetComponent<T>() != nullptr, "", ATypeName(TypeNameOf<T>()) + " on the same object");
    }

private:
    // "a MainMenuView", "an AudioSource": the type as scene files name it.
    static std::string ATypeName(const std::string& qualified);

    const TreeBuilder& builder;
    const nlohmann::json& component;
    std::string pointer;
};

} // namespace platform
