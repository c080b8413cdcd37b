#pragma once

// The signals that ask a run to end as if its window were closed: SIGTERM (logout, a service manager), SIGINT
// (Ctrl+C) and SIGHUP (the terminal going). The first one only sets a flag, which the window loop and the script
// runner read between frames, so the run stops there and ends in order; a second one, while that ends, ends the
// process at once, as the signal does by default. Any thread may read the flag.

namespace platform {

// Replaces the signals' default handling for the rest of the process.
void InstallQuitSignalHandlers();
// The signal that asked the run to end, or 0 while none has.
int QuitSignal();
// The exit status of a run that such a signal ended: 128 and the signal's number, as a shell reports it.
inline int QuitStatus(int signal) { return 128 + signal; }
// For tests: as before any signal came.
void ForgetQuitSignal();

} // namespace platform
