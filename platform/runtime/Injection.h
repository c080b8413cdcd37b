#pragma once

// Fills the fields that components mark as injected (Fields::Inject) from the container: the engine does it for the
// scene's components when the scene starts, and for copies of templates before their Awake. A field asking for a
// type nobody bound is logged and left empty. UI thread only.

namespace platform {

class Component;
class DiContainer;
class GameObject;

void InjectInto(const DiContainer& container, Component& component);
// Every component of `tree` and its descendants.
void InjectInto(const DiContainer& container, GameObject& tree);

} // namespace platform
