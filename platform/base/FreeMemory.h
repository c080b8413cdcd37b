#pragma once

// Gives the pages the allocator holds free back to the system. For a worker that has just freed much after long
// work (a search built over thousands of entries): glibc keeps what a thread freed in that thread's own arena, where
// the UI thread's later allocations never reuse it, so it would otherwise stay resident beside them. It takes tens of
// milliseconds when much is free, holding each arena's lock in turn: call it on a worker, after the work's result
// has been handed over.

namespace platform {

void GiveBackFreeMemory();

} // namespace platform
