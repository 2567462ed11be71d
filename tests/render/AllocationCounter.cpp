/*
 * Replaces the global operator new and delete with malloc and free versions that count per thread.
 */
#include "tests/render/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local long tAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (tCounting) ++tAllocations;
    // A zero-byte request must still yield a non-null pointer, which malloc(0) does not promise.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace testing_support {

void StartCountingAllocations() {
    tAllocations = 0;
    tCounting = true;
}

long StopCountingAllocations() {
    tCounting = false;
    return tAllocations;
}

}  // namespace testing_support
