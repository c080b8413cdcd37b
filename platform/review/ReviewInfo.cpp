/*
 * Gives the flow's log form, such as "ReviewInfo(flow 3)" for id 3.
 */
#include "platform/review/ReviewInfo.h"

namespace platform::review {

std::string ReviewInfo::ToString() const { return "ReviewInfo(flow " + std::to_string(id) + ")"; }

} // namespace platform::review
