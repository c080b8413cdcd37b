// Feeds arbitrary bytes to the script runner as a script, against an empty scene with the platform's own
// commands. A script ends with status 0, 1 or 2, and a stop says why on one line naming the script; it never
// hangs (each line's frames are bounded) and never reaches undefined behaviour.

#include "platform/automation/ScriptRunner.h"
#include "platform/log/MemoryLogSink.h"
#include "platform/runtime/Engine.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::Engine engine;
    std::ostringstream out, errors;
    platform::ScriptRunner runner(engine, std::make_shared<platform::MemoryLogSink>(), out, errors);
    int status = runner.RunText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.script");
    std::string stop = errors.str();
    bool explained =
        status == 0 ? stop.empty() : stop.rfind("fuzz.script:", 0) == 0 && stop.find('\n') == stop.size() - 1;
    if ((status != 0 && status != 1 && status != 2) || !explained)
        std::abort();
    return 0;
}
