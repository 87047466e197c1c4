#pragma once
// The storage of a running parse, for the tree builder and the tree's release: the arena the
// builder cuts its objects from inline, the scopes that make a region of one parse, and the
// batched giving back of blocks. Everything else sees only XMLNodePool.h.
#include <cstddef>
#include <cstdint>

#include "engine/containers/XMLNodePool.h"

namespace tsr::XMLNodePool {

// The storage of the running parse, cut in order from its current chunk. The tree builder
// takes its objects here inline; whatever does not fit goes through Allocate.
struct ParseArena : ArenaHead {
    char* cursor = nullptr;
    char* end = nullptr;
    // Objects handed out (each is given back with Free).
    int64_t taken = 0;

    // A block for one object of `size` bytes, or null when the chunk is full.
    void* TakeObject(size_t size) {
        const size_t bytes = blockBytes(size);
        if (static_cast<size_t>(end - cursor) < bytes) return nullptr;
        char* raw = cursor;
        cursor += bytes;
        ++taken;
        *reinterpret_cast<ArenaHead**>(raw) = this;
        return raw + kHeader;
    }
    // A block for a member of the region's group (not counted: it goes with the region), or
    // null when the chunk is full.
    void* TakeMember(size_t size) {
        const size_t bytes = blockBytes(size);
        if (static_cast<size_t>(end - cursor) < bytes) return nullptr;
        char* raw = cursor;
        cursor += bytes;
        *reinterpret_cast<ArenaHead**>(raw) = this;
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

// While one is alive on a thread, the objects that thread allocates here belong to one
// region shared by the whole parse.
class ParseScope {
public:
    ParseScope();
    // For the parse of a text of that many units, whose first chunk is sized by it.
    explicit ParseScope(size_t textUnits);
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
        ParseArena* arena =
            static_cast<ParseArena*>(*reinterpret_cast<ArenaHead* const*>(static_cast<const char*>(block) - kHeader));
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

// How many ReleaseScopes are alive on this thread, and the giving back of the blocks they held.
extern constinit thread_local int t_releaseDepth;
void GiveBackHeld() noexcept;

// While one is alive on a thread, blocks that thread frees are given back to their parse's
// region in batches rather than one count at a time; the last batch goes when it ends. Every
// element's destructor opens one, so it is inline.
class ReleaseScope {
public:
    ReleaseScope() { ++t_releaseDepth; }
    ~ReleaseScope() {
        if (--t_releaseDepth == 0) GiveBackHeld();
    }
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;
};

}  // namespace tsr::XMLNodePool
