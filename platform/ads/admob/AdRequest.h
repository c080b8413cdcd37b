#pragma once

// A request for an ad of the first network, with its extra parameters (key and value, such as "npa" = "1" for
// non-personalised ads). Plain data: any thread; the SDK copies what it needs when a load is asked for.

#include <map>
#include <string>

namespace platform::admob {

class AdRequest {
public:
    // Replaces an earlier value of the same key.
    AdRequest& AddExtra(std::string key, std::string value)
    {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    const std::map<std::string, std::string>& Extras() const { return extras; }

private:
    std::map<std::string, std::string> extras;
};

} // namespace platform::admob
