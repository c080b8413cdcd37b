#pragma once

// The first network's app-open ad. Load works as the interstitial's (format admob.appopen). Show puts it on screen
// as "Test app-open ad" until the user closes it. UI thread.

#include "platform/ads/admob/AdRequest.h"
#include "platform/ads/admob/FullScreenAd.h"

#include <string>

namespace platform::admob {

class AppOpenAd final : public FullScreenAd {
public:
    AppOpenAd(Key key, ResponseInfo info) : FullScreenAd(key, AdFormat::AdmobAppOpen, std::move(info)) {}

    static void Load(const std::string& adUnitId, const AdRequest& request, AdLoadCallback<AppOpenAd> callback);
    void Show() { Present(nullptr); }
};

} // namespace platform::admob
