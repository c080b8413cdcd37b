// The app host with the widget test scene's own components: runs tests/widgets/assets headless or in a window.

#include "EventLogger.h"
#include "platform/host/Host.h"

int main(int argc, char** argv)
{
    platform::AppDescription app;
    app.scene = "scenes/main.scene.json";
    app.registerComponents = [](platform::ComponentRegistry& registry) {
        registry.Register<EventLogger>("EventLogger");
        registry.Register<LinkLogger>("LinkLogger");
    };
    return platform::RunHost(argc, argv, app);
}
