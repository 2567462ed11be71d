// A scheduler tick must not allocate: counted with a replaced global operator new.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "frame/TimeMgr.h"
#include "platform/core/Clock.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// GCC cannot pair the replaced delete's free() with the replaced new's malloc().
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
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

namespace {

TEST(TickAllocation, TicksWithManyParticipantsAllocateNothing) {
    platform::ResetFrameClock();
    Utils::Time::TimeMgr mgr;
    float sink = 0.0f;
    for (int i = 0; i < 100; ++i) {
        auto kind = i % 3 == 0   ? Utils::Time::TimeState::Float
                    : i % 3 == 1 ? Utils::Time::TimeState::Share
                                 : Utils::Time::TimeState::Index;
        mgr.AddEvent(kind, [&sink](int a, float t) { sink += t + static_cast<float>(a); });
    }
    double now = 0.0;
    gAllocations = 0;
    gCounting = true;
    for (int frame = 0; frame < 1000; ++frame) {
        now += (frame % 50 == 0 ? 0.2 : 0.016);  // hitches exercise the catch-up path too
        platform::AdvanceFrameClock(now);
        mgr.Tick();
    }
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(sink, 0.0f);
}

}  // namespace
