#pragma once

// A component that writes "name.Hook" into a shared list for every lifecycle hook it gets, so a test can compare
// the order of hooks across components.

#include "platform/runtime/Component.h"

#include <string>
#include <vector>

namespace platform::testing {

class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& log, std::string name) : hooks(&log), label(std::move(name)) {}

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) { hooks->push_back(label + "." + hook); }

    std::vector<std::string>* hooks;
    std::string label;
};

} // namespace platform::testing
