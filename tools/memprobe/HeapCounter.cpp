/*
 * Replaces the C and C++ allocation functions of the process and keeps live and peak byte counts,
 * split between graphics driver libraries and everything else. Each entry point passes its own
 * return address to Allocate, which looks up the calling library, writes a Header in front of the
 * block and adds the size to one side. Free reads that header, so it needs neither caller nor size
 * to subtract from the same side. Heap and ResetPeaks read and restart the figures. The counts are
 * of requested bytes, without headers or padding.
 */
#include "HeapCounter.h"

#include <link.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

extern "C" {
// glibc's own allocator under its internal names. Calling malloc here would come straight back
// into the replacement below.
void* __libc_malloc(size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace memprobe {
namespace {

// Libraries whose allocations are the graphics driver's and the window system's.
bool DriverLibrary(const char* name) {
    // Matched anywhere in the library's path, so a folder name can match as well as a file name.
    static constexpr const char* kDriver[] = {"gallium",  "_dri",      "dri.so",     "LLVM",    "libGL",
                                              "libEGL",   "glapi",     "libgbm",     "libdrm",  "swrast",
                                              "mesa",     "libX",      "libxcb",     "libxshm", "libwayland",
                                              "libepoxy", "libvulkan", "libsensors", "libelf"};
    for (const char* d : kDriver) {
        if (std::strstr(name, d)) return true;
    }
    return false;
}

// An executable segment of a loaded object; end is exclusive.
struct Range {
    uintptr_t begin = 0;
    uintptr_t end = 0;
    bool driver = false;
};

// A fixed table, because the lookup runs inside malloc and must not allocate. Segments beyond the
// limit are left out, and their callers count as the game's.
constexpr size_t kMaxRanges = 512;
std::array<Range, kMaxRanges> gRanges;
std::atomic<size_t> gRangeCount{0};
std::atomic_flag gScanning = ATOMIC_FLAG_INIT;

// Called by dl_iterate_phdr once per loaded object; returning 0 continues the walk.
int AddObject(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    size_t n = gRangeCount.load(std::memory_order_relaxed);
    for (int i = 0; i < info->dlpi_phnum && n < kMaxRanges; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        // A return address lies in code, so segments that are not executable are of no use.
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        gRanges[n++] = Range{info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz,
                             *name != '\0' && DriverLibrary(name)};
    }
    // The entries are written before the count is published, so a thread that reads the new count
    // with acquire order sees them filled in.
    gRangeCount.store(n, std::memory_order_release);
    return 0;
}

// Which side the code at `caller` allocates for; code not found (being loaded) is the game's.
bool ForDriver(uintptr_t caller) {
    // The first pass uses the table as it stands. If the address is not found, the table is
    // rebuilt and searched once more. While a scan is running, an unknown caller, including an
    // allocation made by the scan itself, is taken as the game's instead of starting another scan.
    for (int pass = 0; pass < 2; ++pass) {
        const size_t n = gRangeCount.load(std::memory_order_acquire);
        for (size_t i = 0; i < n; ++i) {
            if (caller >= gRanges[i].begin && caller < gRanges[i].end) return gRanges[i].driver;
        }
        if (pass == 0) {
            // A library loaded since the last look (the driver is opened at run time).
            if (gScanning.test_and_set()) return false;
            // Starts the table from zero, so that a rescan replaces the entries rather than adding
            // duplicates.
            gRangeCount.store(0, std::memory_order_release);
            dl_iterate_phdr(AddObject, nullptr);
            gScanning.clear();
        }
    }
    return false;
}

// Live bytes and their highest value for each side; gOther is the driver's.
std::atomic<size_t> gGame{0}, gGamePeak{0}, gOther{0}, gOtherPeak{0};

// In front of every block: its size, whose it is, and how far the real start lies before it.
struct alignas(16) Header {
    // Stored at allocation, so the release goes to the same side whoever frees the block.
    uint32_t driver;
    uint32_t offset;
    size_t size;
};
// HeaderOf steps back by exactly this size, and 16 is also the smallest padding Allocate leaves.
static_assert(sizeof(Header) == 16);

void Raise(std::atomic<size_t>& peak, size_t now) {
    size_t p = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads p, so the loop ends as soon as the peak is raised or another
    // thread has stored a higher one.
    while (now > p && !peak.compare_exchange_weak(p, now, std::memory_order_relaxed)) {
    }
}

// The padding equals the alignment, which keeps the block aligned and leaves room for the header.
// For size 100 and alignment 64, 164 bytes are taken, the block begins at start + 64 and the
// header at start + 48. Returns null for an alignment that is not a power of two, for a size that
// would overflow, and when memory runs out.
void* Allocate(size_t size, size_t alignment, uintptr_t caller) {
    alignment = std::max<size_t>(alignment, 16);
    if ((alignment & (alignment - 1)) != 0) return nullptr;
    const size_t offset = alignment;  // the header sits in the padding before the block
    if (size > SIZE_MAX - offset) return nullptr;
    auto* start = static_cast<unsigned char*>(alignment == 16 ? __libc_malloc(size + offset)
                                                              : __libc_memalign(alignment, size + offset));
    if (!start) return nullptr;
    unsigned char* block = start + offset;
    Header* h = reinterpret_cast<Header*>(block) - 1;
    h->driver = ForDriver(caller) ? 1 : 0;
    h->offset = static_cast<uint32_t>(offset);
    h->size = size;
    if (h->driver) {
        // fetch_add returns the old total, so size is added again to get the new one.
        Raise(gOtherPeak, gOther.fetch_add(size, std::memory_order_relaxed) + size);
    } else {
        Raise(gGamePeak, gGame.fetch_add(size, std::memory_order_relaxed) + size);
    }
    return block;
}

// Valid only for pointers that came from Allocate.
Header* HeaderOf(void* p) { return static_cast<Header*>(p) - 1; }

void Free(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    (h->driver ? gOther : gGame).fetch_sub(h->size, std::memory_order_relaxed);
    // The offset leads back to the address glibc handed out, which for larger alignments lies
    // before the header.
    __libc_free(static_cast<unsigned char*>(p) - h->offset);
}

// Always moves the block, even when shrinking. Old and new are both live during the copy, so
// growing from 100 to 200 bytes on one side can lift its peak by 200. The new block is counted for
// whoever called realloc.
void* Reallocate(void* p, size_t size, uintptr_t caller) {
    if (!p) return Allocate(size, 16, caller);
    if (size == 0) {
        Free(p);
        return nullptr;
    }
    void* fresh = Allocate(size, 16, caller);
    // The old block is left untouched on failure, as realloc requires.
    if (!fresh) return nullptr;
    std::memcpy(fresh, p, std::min(size, HeaderOf(p)->size));
    Free(p);
    return fresh;
}

uintptr_t Caller(void* address) { return reinterpret_cast<uintptr_t>(address); }

}  // namespace

// Four separate reads, so the figures may be slightly apart while other threads allocate.
HeapFigures Heap() { return {gGame.load(), gGamePeak.load(), gOther.load(), gOtherPeak.load()}; }

// The peaks restart from what is live now, not from zero.
void ResetPeaks() {
    gGamePeak.store(gGame.load());
    gOtherPeak.store(gOther.load());
}

}  // namespace memprobe

using memprobe::Caller;

// Every allocation of the process comes through here, C and C++ alike.
extern "C" {
void* malloc(size_t size) {
    // The return address has to be taken in the exported function itself; inside a helper it would
    // point into this code instead of the caller's.
    void* p = memprobe::Allocate(size, 16, Caller(__builtin_return_address(0)));
    if (!p) errno = ENOMEM;
    return p;
}
void free(void* p) { memprobe::Free(p); }
void* calloc(size_t count, size_t size) {
    // Keeps count * size from wrapping round to a small block.
    if (size && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    void* p = memprobe::Allocate(count * size, 16, Caller(__builtin_return_address(0)));
    // Cleared by hand, since the underlying malloc does not promise zeroed memory.
    if (p) std::memset(p, 0, count * size);
    return p;
}
void* realloc(void* p, size_t size) {
    return memprobe::Reallocate(p, size, Caller(__builtin_return_address(0)));
}
void* memalign(size_t alignment, size_t size) {
    return memprobe::Allocate(size, alignment, Caller(__builtin_return_address(0)));
}
void* aligned_alloc(size_t alignment, size_t size) {
    return memprobe::Allocate(size, alignment, Caller(__builtin_return_address(0)));
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memprobe::Allocate(size, alignment, Caller(__builtin_return_address(0)));
    // The error is returned rather than put in errno, and *out is not written.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) { return memprobe::Allocate(size, 4096, Caller(__builtin_return_address(0))); }
void* pvalloc(size_t size) {
    // Rounds up to whole pages of 4096: 5000 becomes 8192, and 4096 stays as it is.
    return memprobe::Allocate((size + 4095) & ~size_t{4095}, 4096, Caller(__builtin_return_address(0)));
}
// Reports the requested size, so callers do not use bytes beyond those counted.
size_t malloc_usable_size(void* p) { return p ? memprobe::HeaderOf(p)->size : 0; }
}

// The replacements pair the counted allocation with its own release on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Takes the caller as a parameter because a return address read here would be that of operator
// new.
void* New(size_t size, uintptr_t caller) {
    void* p = memprobe::Allocate(size, 16, caller);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return New(size, Caller(__builtin_return_address(0))); }
void* operator new[](std::size_t size) { return New(size, Caller(__builtin_return_address(0))); }
// The nothrow forms hand back null where the others throw bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return memprobe::Allocate(size, 16, Caller(__builtin_return_address(0)));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return memprobe::Allocate(size, 16, Caller(__builtin_return_address(0)));
}
void* operator new(std::size_t size, std::align_val_t a) {
    void* p = memprobe::Allocate(size, static_cast<size_t>(a), Caller(__builtin_return_address(0)));
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t size, std::align_val_t a) {
    void* p = memprobe::Allocate(size, static_cast<size_t>(a), Caller(__builtin_return_address(0)));
    if (!p) throw std::bad_alloc();
    return p;
}
// All forms of delete end in the same Free: the size and alignment arguments are not needed, as
// the header holds the size and the offset.
void operator delete(void* p) noexcept { memprobe::Free(p); }
void operator delete[](void* p) noexcept { memprobe::Free(p); }
void operator delete(void* p, std::size_t) noexcept { memprobe::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { memprobe::Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { memprobe::Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { memprobe::Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { memprobe::Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { memprobe::Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { memprobe::Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { memprobe::Free(p); }
