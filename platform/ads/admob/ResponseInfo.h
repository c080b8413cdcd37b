#pragma once

// What the first network says about the response that served an ad, or that failed to: its identifier, the
// adapter that served it, and the whole as text for the log. The stand-in's identifiers are "test-FORMAT-N", counted
// per format from 1 in each run, so logs are the same on every run; a failed load has none ("null" in the text).
// Plain data: any thread.

#include <string>

namespace platform::admob {

class ResponseInfo {
public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapterClassName);

    // Empty when no ad was served.
    const std::string& GetResponseId() const { return responseId; }
    const std::string& GetMediationAdapterClassName() const { return adapterClassName; }
    // { "Response ID": "test-interstitial-1", "Mediation Adapter Class Name": "...", "Adapter Responses": [ ... ] }
    std::string ToString() const;

private:
    std::string responseId;
    std::string adapterClassName;
};

} // namespace platform::admob
