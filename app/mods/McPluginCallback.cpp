#include "app/mods/McPluginCallback.h"

namespace {

// Shared do-nothing actions, so a report that comes before real ones are set does nothing.
const std::function<void()>& NoSuccess()
{
    static const std::function<void()> nothing = [] {};
    return nothing;
}

const std::function<void(const std::string&)>& NoError()
{
    static const std::function<void(const std::string&)> nothing = [](const std::string&) {};
    return nothing;
}

} // namespace

McPluginCallback::McPluginCallback() : OnOperationSuccess(NoSuccess()), OnOperationError(NoError()) {}

platform::BridgeValue McPluginCallback::Invoke(const std::string& method, const platform::BridgeArgs& args)
{
    if (method == "onSuccess") {
        OnOperationSuccess();
    } else if (method == "onError") {
        platform::ExpectArgCount(args, 1, 1);
        OnOperationError(args[0].AsString());
    } else {
        throw platform::BridgeError("McPluginCallback has no method " + method);
    }
    return {};
}
