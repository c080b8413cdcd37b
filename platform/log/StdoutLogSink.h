#pragma once

// Prints each entry on its own line of standard output in its printed form, as headless runs show the log.

#include "platform/log/Log.h"

namespace platform {

class StdoutLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

} // namespace platform
