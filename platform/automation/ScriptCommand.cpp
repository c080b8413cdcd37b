#include "platform/automation/ScriptCommand.h"

#include <charconv>
#include <cmath>

namespace platform {

const std::string& ScriptCommand::Arg(size_t index, const char* what) const
{
    if (index >= args.size())
        throw ScriptError(std::string("missing ") + what);
    return args[index];
}

void ScriptCommand::ExpectArgs(size_t min, size_t max, const char* usage) const
{
    if (args.size() < min || args.size() > max)
        throw ScriptError(std::string("usage: ") + usage);
}

double ScriptCommand::Number(size_t index, const char* what) const
{
    const std::string& text = Arg(index, what);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        throw ScriptError(std::string(what) + " must be a number, not \"" + text + "\"");
    return value;
}

} // namespace platform
