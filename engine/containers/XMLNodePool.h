#pragma once
// Small-block allocation for the objects of element trees. A parsed part makes millions of
// tags, attributes and lists: while a parse runs they are cut one after the other from large
// blocks that belong to that parse (freed once its last object is gone), so building and
// releasing a tree walks memory in order instead of chasing the C allocator's free lists.
// Objects made outside a parse come from the small-object pool. Sanitizer builds cut no regions
// and take every block from the plain allocator, so that misuse of freed nodes is still caught,
// unless a test switches regions on to run the road the other builds take.
//
// This header holds only the entry points the tree classes need, and the head of an arena that
// they read inline. How a parse's storage is laid out and given back (the arena, the scopes) is
// in XMLParseRegion.h, which only the parser and the tree's release include.
#include <cstddef>
#include <cstdint>

#include "platform/foundation/MemoryChecking.h"

namespace tsr {
class Object;
class ObjectGroup;
class XMLItem;
}

namespace tsr::XMLNodePool {

// Blocks larger than this come from the C++ allocator.
constexpr size_t kLargestPooled = 256;

// Tree objects need no more than pointer alignment: blocks come in steps of 8 bytes, each
// after a header naming the region it came from (null: the free lists).
constexpr size_t kGranule = 8;
constexpr size_t kHeader = 8;
// What an object of `size` bytes takes with its header, in whole granules.
constexpr size_t blockBytes(size_t size) { return (size + kHeader + kGranule - 1) / kGranule * kGranule; }

// What a block's header points at: the head of its parse's arena, which holds what the region
// keeps alive for its blocks (the parsed text). Every slice a parsed item hands out reads it.
struct ArenaHead {
    Object* kept = nullptr;
};

struct ParseArena;
class RegionRelease;

// The running parse's arena on this thread: null when none runs or allocation is plain.
ParseArena* CurrentParseArena();

void* Allocate(size_t size);
void Free(void* block, size_t size) noexcept;

// A block of any size, after a header, from the running parse's region: null when none runs on
// this thread or allocation is plain. Given back with FreeInRegion, whatever its size.
void* AllocateInRegion(size_t size);
// Gives back a block whose header names a region (one AllocateInRegion, or Allocate during a
// parse, handed out).
void FreeInRegion(void* block) noexcept;

// Storage that lives as long as the running parse's region (not counted, never freed on its
// own): null when no parse runs on this thread or allocation is plain.
void* AllocateInParse(size_t bytes);
// The running parse's region keeps the object (one reference) until the region goes. False
// when there is no region, and the caller must keep what its objects need itself.
bool KeepForParse(Object* object);
// What the region of a block allocated here during a parse keeps (null if nothing).
inline Object* KeptFor(const void* block) noexcept {
    const ArenaHead* head = *reinterpret_cast<const ArenaHead* const*>(static_cast<const char*>(block) - kHeader);
    return head ? head->kept : nullptr;
}

// KeptFor of a block the running parse cut for one of its own items, whose header always names
// the parse's region: every name and value a reader takes from a parsed tree comes through here,
// so it is spared the test for a block of the free lists.
inline Object* KeptForParsed(const void* block) noexcept {
    return (*reinterpret_cast<const ArenaHead* const*>(static_cast<const char*>(block) - kHeader))->kept;
}

// --- the group of a parse's nodes ----------------------------------------------------------
// The elements and attributes a parse makes are members of its region's group (ObjectGroup):
// a reference to any of them holds the region, and the region goes whole, none of its nodes
// visited, once nothing holds any (the parse itself and counted blocks hold it too). A member
// is never ended on its own; what must be undone for one when the region goes (a part it
// allocated, a list moved to the heap, a weak reference, a block it did not come from) is noted
// with EndWithGroup, and only those are visited then.

// The group of a member's block.
ObjectGroup* GroupOf(const void* block) noexcept;
// Whether two members' blocks name the same region.
inline bool SameRegion(const void* a, const void* b) noexcept {
    return *reinterpret_cast<const void* const*>(static_cast<const char*>(a) - kHeader) ==
           *reinterpret_cast<const void* const*>(static_cast<const char*>(b) - kHeader);
}
// A block of `size` bytes for a member of the running parse's group, not counted (it goes with
// the region): null when no parse runs on this thread or allocation is plain.
void* AllocateMemberInParse(size_t size);
// `member`, whose block came from Allocate, joins the group of the member at `groupBlock`,
// which takes over the `references` it held; the group ends it and gives its block back.
void JoinGroup(XMLItem* member, const void* groupBlock, int32_t references);
// The group ends `member` when it goes (once for each member: the caller keeps count).
void EndWithGroup(XMLItem* member);
// An entry of a member at `ownerBlock` is to hold a member of another group, at `memberBlock`:
// false, and nothing held, when that group already holds the owner's (directly or through
// others), which would hold both for ever; then the caller takes a copy instead.
bool HoldGroup(const void* ownerBlock, const void* memberBlock);
// Such an entry is gone.
void UnholdGroup(const void* ownerBlock, const void* memberBlock) noexcept;

// Whether parses that start from now on cut their objects from a region: always in the builds
// that are not memory-checked, never in those unless a test asks for them, so that the tables of
// cases the sanitizer tree runs also pass through the regions (TSR_XML_PARSE_REGIONS=1 in the
// environment switches them on there for a whole run). Call it with no parse running. Answers
// the setting before.
bool SetParseRegionsForTesting(bool on);

}  // namespace tsr::XMLNodePool

// For the classes whose instances come from the pool.
// Their alignment must not exceed a pointer's.
#define TSR_XML_POOLED                                                                    \
    static void* operator new(size_t size) { return ::tsr::XMLNodePool::Allocate(size); } \
    static void operator delete(void* block, size_t size) noexcept { ::tsr::XMLNodePool::Free(block, size); }
