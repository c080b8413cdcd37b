// The app host with the widget test scenes' own components, and the app's: runs a scene of tests/widgets/ headless
// or in a window.

#include "EventLogger.h"
#include "NumberedList.h"
#include "PageProbes.h"
#include "app/core/AppComponents.h"
#include "platform/host/Host.h"

int main(int argc, char** argv)
{
    platform::AppDescription app;
    app.scene = "scenes/main.scene.json";
    app.registerComponents = [](platform::ComponentRegistry& registry) {
        registry.Register<EventLogger>("EventLogger");
        registry.Register<LinkLogger>("LinkLogger");
        registry.Register<NumberedList>("NumberedList");
        registry.Register<PageButton>("PageButton");
        registry.Register<PageWatcher>("PageWatcher");
        RegisterAppComponents(registry);
    };
    return platform::RunHost(argc, argv, app);
}
