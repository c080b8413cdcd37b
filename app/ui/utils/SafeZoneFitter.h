#pragma once

// Fits its own rectangle's anchors to the screen's safe area, once, when created; offsets stay as the template has
// them, so zero offsets cover the safe area exactly. A later change of the safe area is not followed.

#include "platform/runtime/Component.h"

namespace CoreV2::UI::Utils {

class SafeZoneFitter : public platform::Component {
protected:
    void Awake() override;
};

} // namespace CoreV2::UI::Utils
