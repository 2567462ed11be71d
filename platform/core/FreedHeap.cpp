/*
 * Wraps glibc's malloc_trim, keeping no spare padding; elsewhere it compiles to nothing.
 */
#include "platform/core/FreedHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReturnFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace platform
