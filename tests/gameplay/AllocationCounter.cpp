// Counts heap allocations made on the test's thread while switched on.

#include "tests/gameplay/AllocationCounter.h"

#include <cstdlib>
#include <new>

thread_local long gAllocations = 0;
thread_local bool gCountAllocations = false;

// GCC cannot pair the replaced delete's free() with the replaced new's malloc().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (gCountAllocations) {
        ++gAllocations;
        if (std::getenv("ALLOC_TRAP")) __builtin_trap();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The other plain forms go through the replaced ones, so that no block crosses between these
// and the runtime's own (the sanitizer checks that each block is freed the way it was made).
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

