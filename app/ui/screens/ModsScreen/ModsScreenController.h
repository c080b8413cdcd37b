#pragma once

// The mods page: the close controller, whose back key first closes the choice popup of the page's filters when one
// is open (a focused search field takes the key before any page sees it). UI thread only.

#include "app/ui/windows/BaseScreenControllerWithClose.h"

namespace CoreV2::UI::Items {
class ModFilters;
}

namespace CoreV2::UI {

class ModsScreenController : public BaseScreenControllerWithClose {
public:
    void Visit(platform::Fields& f) override;
    void OnBackKey() override;

private:
    Items::ModFilters* filters = nullptr;
};

} // namespace CoreV2::UI
