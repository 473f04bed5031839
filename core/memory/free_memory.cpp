/*
 * Returns freed heap memory to the system and sets the size above which glibc maps each block on
 * its own, only under glibc without a sanitizer's allocator; elsewhere ReturnFreeMemory does
 * nothing, Settable answers false and Map ignores its argument.
 */
#include "core/memory/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers put their own allocator in place of malloc's, so glibc's tuning calls would not reach
// it.
#define TARVELLE_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TARVELLE_SANITIZER_ALLOCATOR 1
#endif
#endif

namespace tarvelle {

void ReturnFreeMemory()
{
#if defined(__GLIBC__) && !defined(TARVELLE_SANITIZER_ALLOCATOR)
    malloc_trim(0);
#endif
}

bool LargeBlocks::Settable()
{
#if defined(__GLIBC__) && !defined(TARVELLE_SANITIZER_ALLOCATOR)
    return true;
#else
    return false;
#endif
}

void LargeBlocks::Map(bool on)
{
#if defined(__GLIBC__) && !defined(TARVELLE_SANITIZER_ALLOCATOR)
    // A threshold set here stays put: glibc no longer raises it.
    if (on)
        mallopt(M_MMAP_THRESHOLD, static_cast<int>(Threshold));
#else
    (void)on;
#endif
}

}  // namespace tarvelle
