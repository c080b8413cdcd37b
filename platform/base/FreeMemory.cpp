/*
 * Asks glibc to trim its heaps; with another C library the call does nothing.
 */
#include "platform/base/FreeMemory.h"

#include <malloc.h>

namespace platform {

void GiveBackFreeMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace platform
