#include "platform/ads/admob/AppStateEventNotifier.h"

#include "platform/ads/admob/AdmobStandIn.h"

#include <cassert>

namespace platform::admob {

Event<AppState>& AppStateEventNotifier::AppStateChanged()
{
    if (AdmobStandIn* sdk = AdmobStandIn::Current())
        return sdk->AppStateChanged();
    assert(false && "no ad SDK stand-in: the host creates AdNetworks before the scene starts");
    // NOTE: a release build without a stand-in gets an event nobody raises, rather than a crash.
    static Event<AppState> nobody;
    return nobody;
}

} // namespace platform::admob
