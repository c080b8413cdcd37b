#include "platform/log/StdoutLogSink.h"

#include <cstdio>

namespace platform {

void StdoutLogSink::Write(const LogEntry& entry)
{
    std::string line = entry.Printed();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

} // namespace platform
