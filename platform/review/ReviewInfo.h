#pragma once

// What the review service's two operations yield: the review-info object a successful request carries, which the
// launch takes back, and the empty result of a launch. Their text forms are what the app writes to the log.

#include <cstdint>
#include <string>

namespace platform::review {

class ReviewInfo {
public:
    ReviewInfo() = default;
    explicit ReviewInfo(std::uint64_t flowId) : id(flowId) {}

    // 0 for an info the service never issued.
    std::uint64_t Id() const { return id; }
    std::string ToString() const;

private:
    std::uint64_t id = 0;
};

struct VoidResult {
    std::string ToString() const { return "VoidResult"; }
};

} // namespace platform::review
