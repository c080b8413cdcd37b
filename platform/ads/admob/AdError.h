#pragma once

// The first network's errors: AdError for an ad that failed to present itself, LoadAdError for a load that failed,
// which adds the response information. Codes and messages are the SDK's own (0 internal error, 3 no fill; for
// presenting, 1 the ad was already shown). Plain data: any thread.

#include "platform/ads/admob/ResponseInfo.h"

#include <string>

namespace platform::admob {

class AdError {
public:
    static constexpr const char* Domain = "com.google.android.gms.ads";

    AdError(int code, std::string message);

    int GetCode() const { return code; }
    const std::string& GetDomain() const { return domain; }
    const std::string& GetMessage() const { return message; }
    // { "Code": 0, "Message": "...", "Domain": "com.google.android.gms.ads", "Cause": "null" }
    std::string ToString() const;

protected:
    std::string Fields() const;

private:
    int code;
    std::string domain = Domain;
    std::string message;
};

class LoadAdError : public AdError {
public:
    LoadAdError(int code, std::string message, ResponseInfo responseInfo = {});

    const ResponseInfo& GetResponseInfo() const { return responseInfo; }
    // The AdError text with "Response Info" added: the full text the app writes to its log.
    std::string ToString() const;

private:
    ResponseInfo responseInfo;
};

} // namespace platform::admob
