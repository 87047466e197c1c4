#pragma once
// Small-block allocation for the objects of element trees. A parsed part makes millions of
// tags, attributes and lists: while a parse runs they are cut one after the other from large
// blocks that belong to that parse (freed once its last object is gone), so building and
// releasing a tree walks memory in order instead of chasing the C allocator's free lists.
// Objects made outside a parse come from the small-object pool. Sanitizer builds use the plain
// allocator so that misuse of freed nodes is still caught.
#include <cstddef>
#include <cstdint>

namespace tsr {
class Object;
}

namespace tsr::XMLNodePool {

// Blocks larger than this come from the C++ allocator.
constexpr size_t kLargestPooled = 256;
// Tree objects need no more than pointer alignment: blocks come in steps of 8 bytes, each
// after a header naming the region it came from (null: the free lists).
constexpr size_t kGranule = 8;
constexpr size_t kHeader = 8;

// The storage of the running parse, cut in order from its current chunk. The tree builder
// takes its objects here inline; whatever does not fit goes through Allocate.
struct ParseArena {
    char* cursor = nullptr;
    char* end = nullptr;
    // Objects handed out (each is given back with Free).
    int64_t taken = 0;

    // A block for one object of `size` bytes, or null when the chunk is full.
    void* TakeObject(size_t size) {
        const size_t bytes = (size + kHeader + kGranule - 1) / kGranule * kGranule;
        if (static_cast<size_t>(end - cursor) < bytes) return nullptr;
        char* raw = cursor;
        cursor += bytes;
        ++taken;
        *reinterpret_cast<ParseArena**>(raw) = this;
        return raw + kHeader;
    }
    // Uncounted storage that lives as long as the region, or null when the chunk is full.
    void* TakeStorage(size_t size) {
        const size_t bytes = (size + kGranule - 1) / kGranule * kGranule;
        if (static_cast<size_t>(end - cursor) < bytes) return nullptr;
        char* block = cursor;
        cursor += bytes;
        return block;
    }
};

// The running parse's arena on this thread: null when none runs or allocation is plain.
ParseArena* CurrentParseArena();

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

// Storage that lives as long as the running parse's region (not counted, never freed on its
// own): null when no parse runs on this thread or allocation is plain.
void* AllocateInParse(size_t bytes);
// The running parse's region keeps the object (one reference) until the region goes. False
// when there is no region, and the caller must keep what its objects need itself.
bool KeepForParse(Object* object);
// What the region of a block allocated here during a parse keeps (null if nothing).
Object* KeptFor(const void* block) noexcept;

// While one is alive on a thread, the objects that thread allocates here belong to one
// region shared by the whole parse.
class ParseScope {
public:
    ParseScope();
    ~ParseScope();
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;

private:
    void* m_pPrevious;
};

// Gives back the blocks of objects a parse made that end without their destructor (there is
// nothing left in them for one to do), counted per region and handed over in one step when the
// region changes or the releaser goes.
class RegionRelease {
public:
    RegionRelease() = default;
    ~RegionRelease() { Flush(); }
    RegionRelease(const RegionRelease&) = delete;
    RegionRelease& operator=(const RegionRelease&) = delete;

    // `block` is what the allocation of an object made in a parse's region returned.
    void Give(const void* block) {
        ParseArena* arena = *reinterpret_cast<ParseArena* const*>(static_cast<const char*>(block) - kHeader);
        if (arena != m_pArena) {
            Flush();
            m_pArena = arena;
        }
        ++m_iCount;
    }
    void Flush() noexcept;

private:
    ParseArena* m_pArena = nullptr;
    int64_t m_iCount = 0;
};

// While one is alive on a thread, blocks that thread frees are given back to their parse's
// region in batches rather than one count at a time; the last batch goes when it ends.
class ReleaseScope {
public:
    ReleaseScope();
    ~ReleaseScope();
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;
};

}  // namespace tsr::XMLNodePool

// For the classes whose instances come from the pool.
// Their alignment must not exceed a pointer's.
#define TSR_XML_POOLED                                                                    \
    static void* operator new(size_t size) { return ::tsr::XMLNodePool::Allocate(size); } \
    static void operator delete(void* block, size_t size) noexcept { ::tsr::XMLNodePool::Free(block, size); }
