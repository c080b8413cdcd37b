#pragma once

// A template object read from a prefab file, as a scene field holds it. Empty when the field was not set.
// Instantiate (scene/Instantiate.h) makes a fresh copy of it.

#include <memory>
#include <string>

namespace platform {

class Prefab;

class PrefabRef {
public:
    PrefabRef() = default;
    explicit PrefabRef(std::shared_ptr<const Prefab> p) : prefab(std::move(p)) {}

    bool IsEmpty() const { return prefab == nullptr; }
    const Prefab* Get() const { return prefab.get(); }

private:
    std::shared_ptr<const Prefab> prefab;
};

} // namespace platform
