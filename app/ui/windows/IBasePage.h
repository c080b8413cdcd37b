#pragma once

// Implemented by the component on a page's root object that the windows manager initialises each time it shows
// the page.

#include "app/ui/windows/PageConfig.h"

class IBasePage {
public:
    virtual ~IBasePage() = default;
    virtual void Init(const PageConfig& cfg) = 0;
};
