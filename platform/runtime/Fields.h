#pragma once

// The one list of a component's fields. A component names each field once in Visit(Fields&); the scene loader
// uses the list to set serialized values and the container uses it to fill the fields marked as injected.
//   void Visit(Fields& f) override { f.Field("pagesRoot", pagesRoot); f.Field("pages", pages); f.Inject("core", core); }
// Enumerations are read by name or number through a free function EnumNames(E) found by argument lookup;
// records in lists have a Visit(Fields&) of their own.
// What a component cannot work without is stated here too, and the loader refuses a file that does not give it:
//   f.Required("closeButton", closeButton);               set in the file (not absent, not null)
//   f.Required("progressImages", progressImages, 3);      a list of at least three entries
//   f.InjectRequired("windowsManager", windowsManager);   a scene whose installers and platform services bind no
//                                                         WindowsManager is refused, and so is the injection itself
// A service the component can run without is injected with the plain form, optional: the field stays null when
// nothing binds the type, and the component says beside it, in Visit, the one thing it does then (stays silent,
// draws nothing, logs and tells the user, ...).
// Needs that a field's form cannot say (another component on the object, a value in range) go in
// Component::CheckNeeds.
// NOTE: references to objects and components are set after the whole file is read, so Visit must hand over the
// component's own members, never locals.

#include "platform/base/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/runtime/AudioClipRef.h"
#include "platform/runtime/PrefabRef.h"
#include "platform/runtime/SpriteRef.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

class Component;
class GameObject;

struct EnumName {
    std::string_view name;
    int value;
};

class Fields {
public:
    virtual ~Fields() = default;

    void Field(std::string_view name, bool& value) { OnBool(name, value); }
    void Field(std::string_view name, int& value) { OnInt(name, value); }
    void Field(std::string_view name, float& value) { OnFloat(name, value); }
    void Field(std::string_view name, std::string& value) { OnString(name, value); }
    void Field(std::string_view name, GameObject*& value) { OnObject(name, value); }
    void Field(std::string_view name, PrefabRef& value) { OnPrefab(name, value); }
    void Field(std::string_view name, Vec2& value) { OnVec2(name, value); }
    void Field(std::string_view name, Color& value) { OnColor(name, value); }
    void Field(std::string_view name, SpriteRef& value) { OnSprite(name, value); }
    void Field(std::string_view name, AudioClipRef& value) { OnAudioClip(name, value); }

    // A reference to a component: the first component of type T on the object the path names.
    template <class T>
    requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, T*& value)
    {
        OnComponent(name, typeid(T).name(), [&value](Component* c) {
            value = dynamic_cast<T*>(c);
            return value != nullptr;
        });
    }

    // The same, held weakly, for a component that may be destroyed before the one that refers to it.
    template <class T>
    requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, Weak<T>& value)
    {
        OnComponent(name, typeid(T).name(), [&value](Component* c) {
            value = Weak<T>(dynamic_cast<T*>(c));
            return !value.IsEmpty();
        });
    }

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value)
    {
        int raw = static_cast<int>(value);
        OnEnum(name, raw, EnumNames(value));
        value = static_cast<E>(raw);
    }

    // A list of component references, each the path of an object carrying a T.
    template <class T>
    requires std::is_base_of_v<Component, T>
    void Field(std::string_view name, std::vector<T*>& items)
    {
        OnComponentList(
            name, typeid(T).name(), [&items](size_t count) { items.assign(count, nullptr); },
            [&items](size_t i, Component* c) {
                items[i] = dynamic_cast<T*>(c);
                return items[i] != nullptr;
            });
    }

    template <class T>
    requires(!std::is_pointer_v<T>) void Field(std::string_view name, std::vector<T>& items)
    {
        OnList(
            name, [&items](size_t count) { items.resize(count); },
            [&items](size_t i, Fields& item) { items[i].Visit(item); });
    }

    // Not serialized: set from the container's single instance of T, or left null when nothing binds T.
    template <class T>
    void Inject(std::string_view name, T*& value)
    {
        OnInject(name, typeid(T), [&value](void* instance) { value = static_cast<T*>(instance); });
    }

    // The same forms, for what the component cannot work without (see the top of this file).
    template <class T>
    void Required(std::string_view name, T& value)
    {
        RequiredScope scope(*this, 1);
        Field(name, value);
    }
    template <class T>
    void Required(std::string_view name, std::vector<T>& items, size_t atLeast)
    {
        RequiredScope scope(*this, atLeast);
        Field(name, items);
    }
    template <class T>
    void InjectRequired(std::string_view name, T*& value)
    {
        RequiredScope scope(*this, 1);
        Inject(name, value);
    }

protected:
    // Within a Required form: the entries the field needs (1 for a single value); 0 for a plain field.
    size_t RequiredCount() const { return requiredCount; }

    virtual void OnBool(std::string_view, bool&) {}
    virtual void OnInt(std::string_view, int&) {}
    virtual void OnFloat(std::string_view, float&) {}
    virtual void OnString(std::string_view, std::string&) {}
    virtual void OnObject(std::string_view, GameObject*&) {}
    virtual void OnPrefab(std::string_view, PrefabRef&) {}
    virtual void OnVec2(std::string_view, Vec2&) {}
    virtual void OnColor(std::string_view, Color&) {}
    virtual void OnSprite(std::string_view, SpriteRef&) {}
    virtual void OnAudioClip(std::string_view, AudioClipRef&) {}
    // `assign` returns false when the component found is not of the field's type.
    virtual void OnComponent(std::string_view, std::string_view /*typeName*/,
                             std::function<bool(Component*)> /*assign*/)
    {}
    virtual void OnComponentList(std::string_view, std::string_view /*typeName*/,
                                 std::function<void(size_t)> /*resize*/,
                                 std::function<bool(size_t, Component*)> /*assign*/)
    {}
    virtual void OnEnum(std::string_view, int&, std::span<const EnumName>) {}
    virtual void OnList(std::string_view, std::function<void(size_t)> /*resize*/,
                        std::function<void(size_t, Fields&)> /*visitItem*/)
    {}
    virtual void OnInject(std::string_view, std::type_index, std::function<void(void*)> /*assign*/) {}

private:
    struct RequiredScope {
        RequiredScope(Fields& f, size_t count) : fields(f) { fields.requiredCount = count; }
        ~RequiredScope() { fields.requiredCount = 0; }
        Fields& fields;
    };
    size_t requiredCount = 0;
};

} // namespace platform
