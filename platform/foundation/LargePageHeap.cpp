#include "platform/foundation/LargePageHeap.h"

#include "platform/foundation/MemoryChecking.h"
#if defined(__GLIBC__) && !defined(TSR_MEMORY_CHECKED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#endif

namespace tsr::LargePageHeap {

#if defined(__GLIBC__) && !defined(TSR_MEMORY_CHECKED)
namespace {

// A document read into the model is a tree of millions of small blocks reached by pointer, and
// walking it missed the processor's address cache so often that the misses took most of a large
// read's time; touching fresh memory a small page at a time cost much of the rest. Before the
// read, the heap is reserved a large stretch at a time and the stretch is asked to be backed by
// large pages, which one cache entry covers each; pages are only taken when touched. Sanitizer
// builds keep their own allocator.
constexpr size_t kReadHeapStretch = size_t(512) << 20;
constexpr uintptr_t kReadHeapLargePage = uintptr_t(2) << 20;

// The stretch of the heap advised for large pages.
std::atomic<uintptr_t> g_readHeapFirst{0};
std::atomic<uintptr_t> g_readHeapLast{0};
std::atomic<bool> g_readEnded{false};

}  // namespace

void ReserveForRead() {
    mallopt(M_TOP_PAD, int(kReadHeapStretch));
    // One block larger than what is left at the heap's top makes the heap grow by the stretch
    // now; freed, it goes back to the top, which the trim keeps at the stretch. (Through a
    // volatile pointer: a block never used may be left unmade by the compiler.)
    void* volatile grow = std::malloc(512 * 1024);
    std::free(grow);
    const uintptr_t end = reinterpret_cast<uintptr_t>(sbrk(0));
    if (end < kReadHeapStretch) return;
    const uintptr_t first = (end - kReadHeapStretch + kReadHeapLargePage - 1) & ~(kReadHeapLargePage - 1);
    const uintptr_t last = end & ~(kReadHeapLargePage - 1);
    // Advice only: a system without large pages reads as before.
    if (last <= first) return;
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    g_readHeapFirst.store(first, std::memory_order_relaxed);
    g_readHeapLast.store(last, std::memory_order_relaxed);
}

void EndRead() {
    g_readEnded.store(true, std::memory_order_relaxed);
    const uintptr_t first = g_readHeapFirst.exchange(0, std::memory_order_relaxed);
    const uintptr_t last = g_readHeapLast.exchange(0, std::memory_order_relaxed);
    // Pages already backed large stay so; only those touched from now on come small. A 4 MB
    // document's save took two fresh large pages of the heap for about 100 KB of deflated
    // output and a notes part, 4 MB more resident than it used.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_NOHUGEPAGE);
}

bool ReadEnded() { return g_readEnded.load(std::memory_order_relaxed); }
#else
void ReserveForRead() {}
void EndRead() {}
bool ReadEnded() { return false; }
#endif

}  // namespace tsr::LargePageHeap
