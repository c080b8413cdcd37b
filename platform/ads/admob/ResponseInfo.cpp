/*
 * Holds a response's two strings and formats them as text for the log.
 */
#include "platform/ads/admob/ResponseInfo.h"

namespace platform::admob {

ResponseInfo::ResponseInfo(std::string id, std::string adapter)
    : responseId(std::move(id)), adapterClassName(std::move(adapter))
{}

std::string ResponseInfo::ToString() const
{
    auto quoted = [](const std::string& text) { return text.empty() ? std::string("null") : "\"" + text + "\""; };
    // The two fields show emptiness differently: with both empty, the id reads null without
    // quotes, the class name reads "" and the adapter list reads [].
    std::string adapters = adapterClassName.empty() ? "[]"
                                                    : "[ { \"Adapter\": \"" + adapterClassName +
                                                          "\", \"Latency\": 0, \"Ad Error\": \"null\" } ]";
    return "{ \"Response ID\": " + quoted(responseId) + ", \"Mediation Adapter Class Name\": \"" + adapterClassName +
           "\", \"Adapter Responses\": " + adapters + " }";
}

} // namespace platform::admob
