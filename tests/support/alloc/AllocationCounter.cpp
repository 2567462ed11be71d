#include "tests/support/alloc/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool tCounting = false;
thread_local long tAllocations = 0;

void* Allocate(std::size_t size) {
    if (tCounting) {
        ++tAllocations;
        if (std::getenv("ALLOC_TRAP")) __builtin_trap();
    }
    return std::malloc(size ? size : 1);
}

}  // namespace

// GCC cannot pair the replaced delete's free() with the replaced new's malloc().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every plain form is replaced, so that no block crosses between these and the runtime's own
// (the sanitizer checks that each block is freed the way it was made).
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
