#include "engine/containers/XMLNodePool.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "engine/containers/XMLParseRegion.h"
#include "platform/foundation/MemoryChecking.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {
// The tree's side of a group's end (XMLTag.cpp): the lists of a member it noted let go of what
// they hold outside the group, and then the member is ended (a joined one deleted, one of the
// region's own blocks only destroyed).
void XMLGroupEndLists(XMLItem* member) noexcept;
void XMLGroupEndItem(XMLItem* member, bool joined) noexcept;
// A weak reference now watches a member (XMLItem.cpp).
void XMLGroupWatched(const Object* member) noexcept;
}  // namespace tsr

namespace tsr::XMLNodePool {

namespace {

// Blocks in steps of 8 bytes keep a parsed tree small (its size is much of what building and
// releasing it costs).
constexpr size_t kLargest = kLargestPooled;
// A region's chunks start at a page and double up to 8 MB. Many regions hold a few dozen objects
// for as long as the document lives (each drawing's anchor of a word-processing package is built
// over its own tag when it is first read): a first chunk of 256 KB kept 260 KB alive for each of
// them, 520 MB for 2,000 drawings. A whole part's parse reaches the large chunks within a few.
constexpr size_t kFirstChunkSize = 4 * 1024;
constexpr size_t kChunkDoublings = 11;
constexpr size_t kLargestChunkSize = kFirstChunkSize << kChunkDoublings;
// A parse of a small text starts from a chunk its tree fits in: a slide's part and its
// relationships part are a few hundred characters each, whose trees take a kilobyte or two, and
// 4 KB chunks for both were half of what an empty slide cost. About four bytes of tree a unit of
// text, in a power of two from 1 KB; texts from 1,024 units take the page as before.
constexpr size_t kSmallestFirstChunkSize = 1024;
constexpr size_t kTreeBytesPerUnit = 4;

size_t firstChunkSizeFor(size_t textUnits) {
    if (textUnits >= kFirstChunkSize / kTreeBytesPerUnit) return kFirstChunkSize;
    size_t size = kSmallestFirstChunkSize;
    while (size < textUnits * kTreeBytesPerUnit) size *= 2;
    return size;
}

// The blocks of one parse. Counts its live blocks (plus one for the parse itself) and frees
// its memory with the last of them, whichever thread that is on. While the parse runs, blocks
// are counted on its own thread without atomics and the shared count holds a bias instead, so
// frees during the parse cannot bring it to zero; the parse settles the count when it ends.
// Its blocks' headers point at its arena, the first thing in it.
//
// The region is also the group of the parse's members: a reference to one of them counts in
// `live` as a block does, and the members are never given back one by one.
struct Region;
// Which groups the entries of a group's members hold (a member moved into another document's
// tree), so that no two groups come to hold each other. Rare: one lock for all.
std::mutex g_holdsLock;

struct Region final : ParseArena, ObjectGroup {
    static constexpr int64_t kBias = int64_t{1} << 62;
    std::atomic<int64_t> live{kBias};
    std::vector<char*> chunks;
    size_t firstChunk = kFirstChunkSize;
    // The members to end when the region goes, with what a joined one's header named before.
    struct Ending {
        XMLItem* member;
        ArenaHead* header;
        bool joined;
    };
    std::mutex endingLock;
    std::vector<Ending> ending;
    // Under g_holdsLock: the other groups this one's entries hold, with how many entries.
    std::vector<std::pair<Region*, int64_t>> holds;

    void retainMember() noexcept override { live.fetch_add(1, std::memory_order_relaxed); }
    void releaseMember() noexcept override { Drop(1); }
    void watchMember(const Object* member) noexcept override { XMLGroupWatched(member); }

    void* Take(size_t bytes) {
        void* block = TakeUncounted(bytes);
        ++taken;
        return block;
    }
    void* TakeUncounted(size_t bytes) {
        if (static_cast<size_t>(end - cursor) < bytes) {
            // Doubling from a smaller first chunk takes two steps more to reach the largest.
            const size_t doublings = chunks.size() < kChunkDoublings + 2 ? chunks.size() : kChunkDoublings + 2;
            size_t size = firstChunk << doublings;
            if (size > kLargestChunkSize) size = kLargestChunkSize;
            if (size < bytes) size = bytes;
            auto* chunk = static_cast<char*>(std::malloc(size));
            if (!chunk) throw std::bad_alloc();
            chunks.push_back(chunk);
            cursor = chunk;
            end = chunk + size;
        }
        void* block = cursor;
        cursor += bytes;
        return block;
    }
    void Release() { Drop(1); }
    // The end of the parse: the bias goes, the blocks taken count, and the parse's own
    // reference is given up.
    void Close() { Drop(kBias - taken); }
    void Drop(int64_t count) {
        if (live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
        End();
    }
    bool Reaches(const Region* target) const {
        // Under g_holdsLock. Groups hold few others: a walk with a list of those seen.
        std::vector<const Region*> seen{this};
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] == target) return true;
            for (const auto& [held, count] : seen[i]->holds) {
                bool known = false;
                for (const Region* r : seen) known = known || r == held;
                if (!known) seen.push_back(held);
            }
        }
        return false;
    }
    void End() noexcept {
        // Nothing holds any member: the noted ones first let go of what they hold outside
        // (while every member is still there to be read), then end.
        std::vector<Ending> noted;
        {
            std::lock_guard<std::mutex> lock(endingLock);
            noted.swap(ending);
        }
        for (const Ending& e : noted) XMLGroupEndLists(e.member);
        for (const Ending& e : noted) {
            if (e.joined) *reinterpret_cast<ArenaHead**>(reinterpret_cast<char*>(e.member) - kHeader) = e.header;
            XMLGroupEndItem(e.member, e.joined);
        }
        {
            std::lock_guard<std::mutex> lock(g_holdsLock);
            holds.clear();
        }
        for (char* chunk : chunks) std::free(chunk);
        Object* object = kept;
        delete this;
        if (object) object->release();
    }
};

thread_local Region* t_region = nullptr;

#ifdef TSR_MEMORY_CHECKED
bool ParseRegionsAtStart() {
    const char* setting = std::getenv("TSR_XML_PARSE_REGIONS");
    return setting && setting[0] == '1';
}
std::atomic<bool> g_parseRegions{ParseRegionsAtStart()};
#else
std::atomic<bool> g_parseRegions{true};
#endif

// Frees held back by a ReleaseScope: a count of blocks of one region not yet given back.
thread_local Region* t_heldRegion = nullptr;
thread_local int64_t t_heldCount = 0;

inline Region* RegionOf(const void* block) {
    ArenaHead* head = *reinterpret_cast<ArenaHead* const*>(static_cast<const char*>(block) - kHeader);
    return static_cast<Region*>(static_cast<ParseArena*>(head));
}
inline void* RawOf(void* block) { return static_cast<char*>(block) - kHeader; }

}  // namespace

constinit thread_local int t_releaseDepth = 0;

void GiveBackHeld() noexcept {
    Region* region = t_heldRegion;
    if (!region) return;
    const int64_t count = t_heldCount;
    t_heldRegion = nullptr;
    t_heldCount = 0;
    region->Drop(count);
}

void* Allocate(size_t size) {
    if (size > kLargest) return ::operator new(size);
    if (void* block = AllocateInRegion(size)) return block;
    // Outside a parse the block comes from the shared small-object pool, header and all (from the
    // plain allocator where memory is checked, so that the checker sees each block).
    auto* raw = static_cast<char*>(
#ifdef TSR_MEMORY_CHECKED
        ::operator new(blockBytes(size))
#else
        SmallObjectPool::PooledAllocate(blockBytes(size))
#endif
    );
    *reinterpret_cast<ArenaHead**>(raw) = nullptr;
    return raw + kHeader;
}

void Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    if (RegionOf(block)) {
        FreeInRegion(block);
        return;
    }
#ifdef TSR_MEMORY_CHECKED
    ::operator delete(RawOf(block));
#else
    SmallObjectPool::PooledFree(RawOf(block), blockBytes(size));
#endif
}

void* AllocateInRegion(size_t size) {
    Region* region = t_region;
    if (!region) return nullptr;
    auto* raw = static_cast<char*>(region->Take(blockBytes(size)));
    *reinterpret_cast<ArenaHead**>(raw) = region;
    return raw + kHeader;
}

void FreeInRegion(void* block) noexcept {
    Region* region = RegionOf(block);
    if (t_releaseDepth == 0) {
        region->Release();
    } else if (region == t_heldRegion) {
        ++t_heldCount;
    } else {
        GiveBackHeld();
        t_heldRegion = region;
        t_heldCount = 1;
    }
}

void* AllocateInParse(size_t bytes) {
    Region* region = t_region;
    if (!region) return nullptr;
    return region->TakeUncounted((bytes + kGranule - 1) / kGranule * kGranule);
}

bool KeepForParse(Object* object) {
    Region* region = t_region;
    if (!region) return false;
    if (object) object->retain();
    if (region->kept) region->kept->release();
    region->kept = object;
    return true;
}

ParseArena* CurrentParseArena() { return t_region; }

ObjectGroup* GroupOf(const void* block) noexcept { return RegionOf(block); }

void* AllocateMemberInParse(size_t size) {
    Region* region = t_region;
    if (!region) return nullptr;
    auto* raw = static_cast<char*>(region->TakeUncounted(blockBytes(size)));
    *reinterpret_cast<ArenaHead**>(raw) = region;
    return raw + kHeader;
}

void JoinGroup(XMLItem* member, const void* groupBlock, int32_t references) {
    Region* region = RegionOf(groupBlock);
    auto** header = reinterpret_cast<ArenaHead**>(reinterpret_cast<char*>(member) - kHeader);
    {
        std::lock_guard<std::mutex> lock(region->endingLock);
        region->ending.push_back({member, *header, true});
    }
    *header = region;
    region->live.fetch_add(references, std::memory_order_relaxed);
}

void EndWithGroup(XMLItem* member) {
    Region* region = RegionOf(member);
    std::lock_guard<std::mutex> lock(region->endingLock);
    region->ending.push_back({member, nullptr, false});
}

bool HoldGroup(const void* ownerBlock, const void* memberBlock) {
    Region* owner = RegionOf(ownerBlock);
    Region* held = RegionOf(memberBlock);
    std::lock_guard<std::mutex> lock(g_holdsLock);
    // Held already: the other cannot reach back, or that hold would not have been taken.
    for (auto& [region, count] : owner->holds) {
        if (region == held) {
            ++count;
            return true;
        }
    }
    if (held->Reaches(owner)) return false;
    owner->holds.emplace_back(held, 1);
    return true;
}

void UnholdGroup(const void* ownerBlock, const void* memberBlock) noexcept {
    Region* owner = RegionOf(ownerBlock);
    Region* held = RegionOf(memberBlock);
    std::lock_guard<std::mutex> lock(g_holdsLock);
    for (size_t i = 0; i < owner->holds.size(); ++i) {
        if (owner->holds[i].first != held) continue;
        if (--owner->holds[i].second == 0) owner->holds.erase(owner->holds.begin() + static_cast<ptrdiff_t>(i));
        return;
    }
}

ParseScope::ParseScope() : m_pPrevious(t_region) {
    t_region = g_parseRegions.load(std::memory_order_relaxed) ? new Region() : nullptr;
}

ParseScope::ParseScope(size_t textUnits) : ParseScope() {
    if (t_region) t_region->firstChunk = firstChunkSizeFor(textUnits);
}

ParseScope::~ParseScope() {
    Region* region = t_region;
    t_region = static_cast<Region*>(m_pPrevious);
    if (region) region->Close();
}

bool SetParseRegionsForTesting(bool on) { return g_parseRegions.exchange(on, std::memory_order_relaxed); }

void RegionRelease::Flush() noexcept {
    if (m_iCount) static_cast<Region*>(m_pArena)->Drop(m_iCount);
    m_iCount = 0;
}

}  // namespace tsr::XMLNodePool
