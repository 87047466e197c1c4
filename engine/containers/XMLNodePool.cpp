#include "engine/containers/XMLNodePool.h"

#include <atomic>
#include <cstdint>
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
ParseScope::ParseScope() : m_pPrevious(nullptr) {}
ParseScope::~ParseScope() = default;

#else

namespace {

constexpr size_t kGranule = 16;
constexpr size_t kLargest = 256;
constexpr size_t kSlabSize = 256 * 1024;
// Every block starts with the region it came from (null: the free lists), which keeps the
// object behind it aligned to 16 bytes.
constexpr size_t kHeader = 16;

struct FreeBlock {
    FreeBlock* next;
};

// The blocks of one parse. Counts its live blocks (plus one for the parse itself) and frees
// its memory with the last of them, whichever thread that is on.
struct Region {
    std::atomic<int64_t> live{1};
    std::vector<char*> chunks;
    char* cursor = nullptr;
    char* end = nullptr;

    void* Take(size_t bytes) {
        if (static_cast<size_t>(end - cursor) < bytes) {
            const size_t size = chunks.empty() ? kSlabSize : (kSlabSize << (chunks.size() < 5 ? chunks.size() : 5));
            auto* chunk = static_cast<char*>(std::malloc(size));
            if (!chunk) throw std::bad_alloc();
            chunks.push_back(chunk);
            cursor = chunk;
            end = chunk + size;
        }
        void* block = cursor;
        cursor += bytes;
        live.fetch_add(1, std::memory_order_relaxed);
        return block;
    }
    void Release() {
        if (live.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
        for (char* chunk : chunks) std::free(chunk);
        delete this;
    }
};

struct Pool {
    FreeBlock* free[(kLargest + kHeader) / kGranule + 1] = {};
    char* cursor = nullptr;
    char* end = nullptr;
};

thread_local Pool t_pool;
thread_local Region* t_region = nullptr;

// Free-list slabs are never handed back: a block freed on one thread may be reused by another,
// so no slab is ever known to be empty. They stay listed here for the life of the process.
std::mutex g_slabLock;
std::vector<void*>& Slabs() {
    static auto* slabs = new std::vector<void*>();
    return *slabs;
}

inline Region** HeaderOf(void* block) { return reinterpret_cast<Region**>(static_cast<char*>(block) - kHeader); }

}  // namespace

void* Allocate(size_t size) {
    if (size > kLargest) return ::operator new(size);
    const size_t cls = (size + kHeader + kGranule - 1) / kGranule;
    const size_t rounded = cls * kGranule;
    char* raw;
    if (Region* region = t_region) {
        raw = static_cast<char*>(region->Take(rounded));
        *reinterpret_cast<Region**>(raw) = region;
        return raw + kHeader;
    }
    Pool& pool = t_pool;
    if (FreeBlock* block = pool.free[cls]) {
        pool.free[cls] = block->next;
        raw = reinterpret_cast<char*>(block);
    } else {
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
        raw = pool.cursor;
        pool.cursor += rounded;
    }
    *reinterpret_cast<Region**>(raw) = nullptr;
    return raw + kHeader;
}

void Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    if (Region* region = *HeaderOf(block)) {
        region->Release();
        return;
    }
    const size_t cls = (size + kHeader + kGranule - 1) / kGranule;
    auto* freed = reinterpret_cast<FreeBlock*>(HeaderOf(block));
    Pool& pool = t_pool;
    freed->next = pool.free[cls];
    pool.free[cls] = freed;
}

ParseScope::ParseScope() : m_pPrevious(t_region) { t_region = new Region(); }

ParseScope::~ParseScope() {
    Region* region = t_region;
    t_region = static_cast<Region*>(m_pPrevious);
    region->Release();
}

#endif

}  // namespace tsr::XMLNodePool
