#include "platform/foundation/SmallObjectPool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/foundation/LargePageHeap.h"
#include "platform/foundation/MemoryChecking.h"

namespace tsr::SmallObjectPool {

namespace {

constexpr size_t kGranule = 8;
constexpr size_t kCacheLine = 64;
// A free block carries its list links, so none is smaller than they are.
constexpr size_t kSmallest = 24;
constexpr size_t kClasses = kLargestPooled / kGranule + 1;
constexpr size_t kSlabSize = 256 * 1024;
// Blocks move between a thread and the shared lists this many at a time; a thread keeps at most
// twice as many free blocks of one size.
constexpr uint32_t kBatch = 256;

struct FreeBlock {
    FreeBlock* next;
    // Only in the first block of a batch on the shared lists.
    FreeBlock* nextBatch;
    size_t count;
};

// A thread that has taken this much in small slabs is building something large (a workbook):
// from then on it takes slabs of a huge page each, asking the system to back them with huge
// pages. Touching fresh memory a page at a time costs more than everything else a large read
// does on some machines, and a huge page is one fault instead of 512. A huge slab is resident
// whole from its first block, so a document of a few megabytes, which would use a part of one or
// two, keeps to small slabs: with them its peak is what it uses.
constexpr size_t kLargeSlabsAfter = 8 * 1024 * 1024;
constexpr size_t kLargeSlabSize = 2 * 1024 * 1024;

// A huge-page-aligned slab, or null where that cannot be had (the caller falls back).
char* MapLargeSlab() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Map twice the size and keep the aligned middle, so that the slab can be one huge page.
    const size_t span = 2 * kLargeSlabSize;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kLargeSlabSize - 1) & ~(uintptr_t{kLargeSlabSize} - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t tail = aligned + kLargeSlabSize;
    if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
    // Once the read is over (a save follows), a slab is only resident as far as it is used.
    if (!LargePageHeap::ReadEnded()) madvise(reinterpret_cast<void*>(aligned), kLargeSlabSize, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
#else
    return nullptr;
#endif
}

inline size_t ClassOf(size_t size) { return ((size < kSmallest ? kSmallest : size) + kGranule - 1) / kGranule; }

// Never destroyed: threads, and the objects of static lifetime, may free blocks after the
// static destructors have run.
struct Shared {
    std::mutex lock;
    std::atomic<FreeBlock*> batches[kClasses] = {};

    void Push(size_t cls, FreeBlock* head, size_t count) {
        head->count = count;
        std::lock_guard<std::mutex> guard(lock);
        head->nextBatch = batches[cls].load(std::memory_order_relaxed);
        batches[cls].store(head, std::memory_order_relaxed);
    }
    FreeBlock* Pop(size_t cls, size_t* count) {
        // A thread carving new blocks asks here each time; most times there is nothing, and
        // that is seen without taking the lock.
        if (!batches[cls].load(std::memory_order_relaxed)) return nullptr;
        std::lock_guard<std::mutex> guard(lock);
        FreeBlock* head = batches[cls].load(std::memory_order_relaxed);
        if (head) {
            batches[cls].store(head->nextBatch, std::memory_order_relaxed);
            *count = head->count;
        }
        return head;
    }
};

Shared& TheShared() {
    static auto* shared = new Shared();
    return *shared;
}

struct Cache {
    FreeBlock* free[kClasses] = {};
    uint32_t count[kClasses] = {};
    // While a list holds more than kBatch blocks, the one kBatch + 1 from its bottom (null when
    // not known), so that a spill cuts its batch off without walking the links: blocks freed long
    // before, out of the caches, a miss each. Freeing a slide's shapes waited on that walk.
    FreeBlock* batchEnd[kClasses] = {};
    char* cursor = nullptr;
    char* end = nullptr;
    size_t slabBytes = 0;
    // Set when the thread's cache is gone: what the thread still frees goes to the shared lists.
    bool gone = false;

    ~Cache() {
        for (size_t cls = 0; cls < kClasses; ++cls) {
            if (free[cls]) TheShared().Push(cls, free[cls], count[cls]);
            free[cls] = nullptr;
            count[cls] = 0;
        }
        gone = true;
    }

    // Hands the first kBatch blocks of a long list to the shared lists.
    void Spill(size_t cls) {
        FreeBlock* head = free[cls];
        FreeBlock* last = batchEnd[cls];
        // Unknown only after a refill with a batch of an ended thread, which may be longer.
        if (!last) {
            last = head;
            for (uint32_t i = 1; i < kBatch; ++i) last = last->next;
        }
        batchEnd[cls] = nullptr;
        free[cls] = last->next;
        last->next = nullptr;
        count[cls] -= kBatch;
        TheShared().Push(cls, head, kBatch);
    }

    void* Refill(size_t cls) {
        size_t taken = 0;
        if (FreeBlock* head = TheShared().Pop(cls, &taken)) {
            free[cls] = head->next;
            count[cls] = static_cast<uint32_t>(taken - 1);
            batchEnd[cls] = nullptr;
            return head;
        }
        const size_t bytes = cls * kGranule;
        if (static_cast<size_t>(end - cursor) < bytes) {
            size_t size = kSlabSize;
            char* slab = slabBytes >= kLargeSlabsAfter ? MapLargeSlab() : nullptr;
            if (slab) size = kLargeSlabSize;
            else slab = static_cast<char*>(std::malloc(kSlabSize));
            if (!slab) throw std::bad_alloc();
            slabBytes += size;
            cursor = slab;
            end = slab + size;
        }
        void* block = cursor;
        cursor += bytes;
        return block;
    }
};

thread_local Cache t_cache;

}  // namespace

void* PooledAllocate(size_t size) {
    if (size > kLargestPooled) return ::operator new(size);
    const size_t cls = ClassOf(size);
    Cache& cache = t_cache;
    if (cache.gone) return ::operator new(cls* kGranule);
    if (FreeBlock* block = cache.free[cls]) {
        FreeBlock* next = block->next;
        cache.free[cls] = next;
        // The block taken was the batch's end when the list held one more than a batch.
        if (--cache.count[cls] == kBatch) cache.batchEnd[cls] = nullptr;
        // Blocks come back long after they were freed, out of the caches: the next one's link is
        // what the next allocation of this size waits for, and its object is written whole as soon
        // as it is made. All of its lines are asked for now, to be written. The addresses are
        // counted as integers (the next block may be null) and only asked for: a prefetch never
        // faults.
        const uintptr_t nextBlock = reinterpret_cast<uintptr_t>(next);
        for (uintptr_t line = nextBlock & ~uintptr_t{kCacheLine - 1}; line < nextBlock + cls * kGranule;
             line += kCacheLine)
            __builtin_prefetch(reinterpret_cast<const void*>(line), 1);
        return block;
    }
    return cache.Refill(cls);
}

void PooledFree(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const size_t cls = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    Cache& cache = t_cache;
    if (cache.gone) {
        freed->next = nullptr;
        TheShared().Push(cls, freed, 1);
        return;
    }
    freed->next = cache.free[cls];
    cache.free[cls] = freed;
    const uint32_t count = ++cache.count[cls];
    if (count == kBatch + 1) cache.batchEnd[cls] = freed;
    if (count >= 2 * kBatch) cache.Spill(cls);
}

#ifdef TSR_MEMORY_CHECKED
void* Allocate(size_t size) { return ::operator new(size); }
void Free(void* block, size_t) noexcept { ::operator delete(block); }
#else
void* Allocate(size_t size) { return PooledAllocate(size); }
void Free(void* block, size_t size) noexcept { PooledFree(block, size); }
#endif

}  // namespace tsr::SmallObjectPool
