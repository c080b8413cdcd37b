#pragma once

// Fills the fields that components mark as injected (Fields::Inject) from the container: the engine does it for the
// scene's components when the scene starts, and for copies of templates and components added by hand before their
// Awake. A plain field asking for a type nobody bound is left null. A required one (Fields::InjectRequired) is
// refused: UnmetInjection is thrown before any component of the tree is injected, so nothing half-filled wakes.
// At start-up the host ends the run on it, as on a scene file it cannot use. UI thread only.

#include <stdexcept>
#include <string>

namespace platform {

class Component;
class DiContainer;
class GameObject;

// One line naming the component, its object, the field and the type nobody bound.
class UnmetInjection : public std::logic_error {
public:
    explicit UnmetInjection(const std::string& line) : std::logic_error(line) {}
};

void InjectInto(const DiContainer& container, Component& component);
// Every component of `tree` and its descendants.
void InjectInto(const DiContainer& container, GameObject& tree);

} // namespace platform
