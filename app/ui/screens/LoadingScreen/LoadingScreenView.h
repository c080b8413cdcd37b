#pragma once

// The loading screen's widgets: the progress images that pulse while it shows (the first three are animated).

#include "app/ui/windows/BaseScreenView.h"

#include <vector>

namespace platform {
class Image;
}

namespace CoreV2::UI::LoadingScreen {

class LoadingScreenView : public BaseScreenView {
public:
    void Visit(platform::Fields& f) override;

    const std::vector<platform::Image*>& ProgressImages() const { return progressImages; }

private:
    std::vector<platform::Image*> progressImages;
};

} // namespace CoreV2::UI::LoadingScreen
