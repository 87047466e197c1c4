#include "engine/containers/XMLNodePool.h"

#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TSR_XML_PLAIN_ALLOCATION 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TSR_XML_PLAIN_ALLOCATION 1
#endif
#endif

namespace tsr::XMLNodePool {

#ifdef TSR_XML_PLAIN_ALLOCATION

void* Allocate(size_t size) { return ::operator new(size); }
void Free(void* block, size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kLargest = 256;
constexpr size_t kSlabSize = 256 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kLargest / kGranule + 1] = {};
    char* cursor = nullptr;
    char* end = nullptr;
};

thread_local Pool t_pool;

// Slabs are never handed back: a block freed on one thread may be reused by another, so no
// slab is ever known to be empty. They stay listed here for the life of the process.
std::mutex g_slabLock;
std::vector<void*>& Slabs() {
    static auto* slabs = new std::vector<void*>();
    return *slabs;
}

}  // namespace

void* Allocate(size_t size) {
    if (size > kLargest) return ::operator new(size);
    const size_t cls = (size + kGranule - 1) / kGranule;
    Pool& pool = t_pool;
    if (FreeBlock* block = pool.free[cls]) {
        pool.free[cls] = block->next;
        return block;
    }
    const size_t rounded = cls * kGranule;
    if (static_cast<size_t>(pool.end - pool.cursor) < rounded) {
        void* slab = std::malloc(kSlabSize);
        if (!slab) throw std::bad_alloc();
        {
            std::lock_guard<std::mutex> lock(g_slabLock);
            Slabs().push_back(slab);
        }
        pool.cursor = static_cast<char*>(slab);
        pool.end = pool.cursor + kSlabSize;
    }
    void* block = pool.cursor;
    pool.cursor += rounded;
    return block;
}

void Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const size_t cls = (size + kGranule - 1) / kGranule;
    Pool& pool = t_pool;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[cls];
    pool.free[cls] = freed;
}

#endif

}  // namespace tsr::XMLNodePool
