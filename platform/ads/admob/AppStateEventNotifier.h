#pragma once

// The first network's app-state notifier: AppStateChanged is raised when the app moves to the background and back
// to the foreground (window focus lost and gained; `app background` and `app foreground` in scripts), on the SDK's
// callback thread, at the frame after the change. Subscribe and unsubscribe on the UI thread; listeners stay until
// they are removed or the SDK stand-in goes.

#include "platform/ads/admob/AdTypes.h"
#include "platform/base/Event.h"

namespace platform::admob {

class AppStateEventNotifier {
public:
    static Event<AppState>& AppStateChanged();
};

} // namespace platform::admob
