#pragma once

// The widget side of a screen: the widgets and flags its template sets, and nothing that acts. Subclasses add their
// widgets as template fields with read-only accessors of the same name. UI thread only.

#include "platform/runtime/Component.h"

namespace CoreV2::UI {

class BaseScreenView : public platform::Component {
public:
    void Visit(platform::Fields& f) override;

    // Whether the banner ad belongs on this screen.
    bool WithBanner() const { return withBanner; }

private:
    bool withBanner = true;
};

} // namespace CoreV2::UI
