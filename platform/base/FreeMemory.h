#pragma once

// Gives the pages the allocator holds free back to the system. For a worker that has just freed much after long
// work (an index parsed, a search built): glibc keeps what a thread freed in that thread's own arena, where the UI
// thread's later allocations never reuse it, so it would otherwise stay resident beside them. Any thread; takes
// about a millisecond on a heap of tens of megabytes.

namespace platform {

void GiveBackFreeMemory();

} // namespace platform
