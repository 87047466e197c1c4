#pragma once
// The attribute and sub-element lists of a tag: an ordered array of items of one kind. An entry
// holds a reference to its item unless the tag and the item are members of one group (see
// XMLItem.h), which is what a parse makes. A list filled by a parse keeps its array in that
// parse's region (no heap block per list); the first change made afterwards moves it to the C
// heap.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/containers/XMLItem.h"
#include "engine/containers/XMLNodePool.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"

namespace tsr {

template <class T>
class XMLNodeList;
// How an entry of a member's list is taken, for an item handed over with a reference (XMLTag.cpp).
enum class XMLAdmission { Unheld, Held, Copy };
XMLAdmission XMLAdmitToGroup(XMLItem* owner, XMLItem* item);

template <class T>
class XMLNodeList {
public:
    XMLNodeList() = default;
    ~XMLNodeList() {
        if (!m_pBlock) return;
        // The owner is going (a tag outside any group: a member's lists are let go of by its
        // group, ForgetForGroupEnd): nothing else can be taking references to its items now.
        T** items = m_pBlock->Items();
        for (uint32_t i = m_pBlock->count; i > 0; --i) items[i - 1]->releaseOwned();
        if (!m_pBlock->InRegion()) std::free(m_pBlock);
    }
    XMLNodeList(const XMLNodeList&) = delete;
    XMLNodeList& operator=(const XMLNodeList&) = delete;

    uint32_t count() const { return m_pBlock ? m_pBlock->count : 0; }
    bool empty() const { return count() == 0; }
    // Throws "NSRangeException" past the end.
    T* objectAtIndex(uint32_t index) const {
        if (index >= count()) throw Exception("NSRangeException", "Index out of bounds");
        return m_pBlock->Items()[index];
    }
    T* operator[](uint32_t index) const { return m_pBlock->Items()[index]; }
    T* const* begin() const { return m_pBlock ? m_pBlock->Items() : nullptr; }
    T* const* end() const { return m_pBlock ? m_pBlock->Items() + m_pBlock->count : nullptr; }
    // -1 when absent.
    int64_t indexOfObjectIdenticalTo(const Object* object) const {
        const uint32_t n = count();
        for (uint32_t i = 0; i < n; ++i)
            if (static_cast<const Object*>(m_pBlock->Items()[i]) == object) return i;
        return -1;
    }

    // A null item throws "NSInvalidArgumentException".
    void addObject(Ref<T> item) {
        if (!item) throw Exception("NSInvalidArgumentException", "Attempt to insert a null object");
        Reserve(false);
        m_pBlock->Items()[m_pBlock->count++] = Admit(std::move(item));
    }
    // Index past the end appends.
    void insertObject(Ref<T> item, uint32_t index) {
        if (index >= count()) return addObject(std::move(item));
        if (!item) throw Exception("NSInvalidArgumentException", "Attempt to insert a null object");
        Reserve(false);
        T* entry = Admit(std::move(item));
        T** items = m_pBlock->Items();
        std::memmove(items + index + 1, items + index, static_cast<size_t>(m_pBlock->count - index) * sizeof(T*));
        items[index] = entry;
        ++m_pBlock->count;
    }
    void removeObjectAtIndex(uint32_t index) {
        if (index >= count()) throw Exception("NSRangeException", "Index out of bounds");
        T** items = m_pBlock->Items();
        T* item = items[index];
        std::memmove(items + index, items + index + 1, static_cast<size_t>(m_pBlock->count - index - 1) * sizeof(T*));
        --m_pBlock->count;
        Leave(item);
    }
    void removeAllObjects() {
        while (count()) Leave(m_pBlock->Items()[--m_pBlock->count]);
    }

    // --- for the parser and the tag's own release ------------------------------------------
    // Appends the entries a parse gathered for this list, taking over their references; with
    // the parse's arena (the owner itself was made by that parse) the array is cut to size
    // from the parse's region.
    // The arena's type is a parameter so that this header needs only the pool's entry points.
    template <class Arena>
    void AddParsed(T* const* items, uint32_t count, Arena* arena) {
        if (count == 0 || AddParsedInChunk(items, count, arena)) return;
        if (m_pBlock) {
            for (uint32_t i = 0; i < count; ++i) {
                Reserve(arena != nullptr);
                m_pBlock->Items()[m_pBlock->count++] = items[i];
            }
            return;
        }
        if (count >= (Block::kInRegion >> 2)) throw std::bad_alloc();
        const size_t bytes = sizeof(Block) + static_cast<size_t>(count) * sizeof(T*);
        // The chunk is full: a new one of the region, else the C heap.
        Block* block = arena ? static_cast<Block*>(XMLNodePool::AllocateInParse(bytes)) : nullptr;
        const bool placedInRegion = block != nullptr;
        if (!block) block = static_cast<Block*>(std::malloc(bytes));
        if (!block) throw std::bad_alloc();
        Adopt(block, items, count, placedInRegion);
        if (!placedInRegion) NoteHeapArray();
    }
    // AddParsed's common case, inline for the parser's loop: a list that has nothing yet, cut
    // from the chunk the parse is filling. False (nothing done) when that does not apply.
    template <class Arena>
    bool AddParsedInChunk(T* const* items, uint32_t count, Arena* arena) {
        if (m_pBlock || !arena || count >= (Block::kInRegion >> 2)) return false;
        auto* block = static_cast<Block*>(arena->TakeStorage(sizeof(Block) + static_cast<size_t>(count) * sizeof(T*)));
        if (!block) return false;
        Adopt(block, items, count, true);
        return true;
    }
    // Hands every entry, with a reference, to the caller, last first; the list is left empty.
    template <class Sink>
    void TakeAll(Sink&& sink) {
        if (!m_pBlock) return;
        XMLItem* owner = XMLListOwner(this);
        T** items = m_pBlock->Items();
        for (uint32_t i = m_pBlock->count; i > 0; --i) {
            T* item = items[i - 1];
            if (!owner->EntryHolds(item)) item->retain();
            else if (owner->isGroupMember()) XMLNodePool::UnholdGroup(owner, item);
            sink(item);
        }
        m_pBlock->count = 0;
    }
    // For the end of the owner's group: what the entries hold goes, and the array; the list is
    // left as if nothing had been added.
    void ForgetForGroupEnd() noexcept {
        Block* block = m_pBlock;
        if (!block) return;
        m_pBlock = nullptr;
        XMLItem* owner = XMLListOwner(this);
        T** items = block->Items();
        for (uint32_t i = block->count; i > 0; --i)
            if (owner->EntryHolds(items[i - 1])) items[i - 1]->release();
        if (!block->InRegion()) std::free(block);
    }
    // Whether anything was ever added (the list exists).
    bool Exists() const { return m_pBlock != nullptr; }

private:
    // The count and capacity, then the entries.
    struct Block {
        static constexpr uint32_t kInRegion = 0x80000000u;
        uint32_t count;
        uint32_t capacityAndPlace;  // the top bit: the block lives in a parse's region
        uint32_t Capacity() const { return capacityAndPlace & ~kInRegion; }
        bool InRegion() const { return (capacityAndPlace & kInRegion) != 0; }
        T** Items() { return reinterpret_cast<T**>(this + 1); }
    };
    static_assert(sizeof(Block) == sizeof(T*));

    // The entry the list keeps for an item handed over with a reference (see XMLItem.h).
    T* Admit(Ref<T> item) {
        XMLItem* owner = XMLListOwner(this);
        if (!owner->isGroupMember()) return item.detach();
        switch (XMLAdmitToGroup(owner, item.get())) {
            case XMLAdmission::Unheld: return item.get();  // the reference goes with `item`
            case XMLAdmission::Held: return item.detach();
            case XMLAdmission::Copy: break;
        }
        return Admit(item->copy());
    }
    // An entry left the list.
    void Leave(T* item) {
        XMLItem* owner = XMLListOwner(this);
        if (!owner->EntryHolds(item)) return;
        if (owner->isGroupMember()) XMLNodePool::UnholdGroup(owner, item);
        item->release();
    }
    // A member whose array is on the heap is noted for its group's end, which frees it.
    void NoteHeapArray() {
        XMLItem* owner = XMLListOwner(this);
        if (owner->isGroupMember()) owner->NoteEndWithGroup();
    }
    // A new block of exactly `count` entries becomes the list's array.
    void Adopt(Block* block, T* const* items, uint32_t count, bool inRegion) {
        // Lists are short: a loop beats a call.
        T** to = block->Items();
        for (uint32_t i = 0; i < count; ++i) to[i] = items[i];
        block->count = count;
        block->capacityAndPlace = count | (inRegion ? Block::kInRegion : 0);
        m_pBlock = block;
    }
    // Room for one more entry.
    void Reserve(bool parsing) {
        const uint32_t capacity = m_pBlock ? m_pBlock->Capacity() : 0;
        if (m_pBlock && m_pBlock->count < capacity) return;
        if (capacity >= (Block::kInRegion >> 2)) throw std::bad_alloc();
        const uint32_t wanted = capacity ? capacity * 2 : 3;
        const size_t bytes = sizeof(Block) + static_cast<size_t>(wanted) * sizeof(T*);
        const uint32_t count = m_pBlock ? m_pBlock->count : 0;
        Block* block = nullptr;
        bool inRegion = false;
        if (parsing) {
            // The old block, if it was in the region too, stays there until the region goes.
            block = static_cast<Block*>(XMLNodePool::AllocateInParse(bytes));
            inRegion = block != nullptr;
        }
        if (!block && m_pBlock && !m_pBlock->InRegion()) {
            block = static_cast<Block*>(std::realloc(m_pBlock, bytes));
            if (!block) throw std::bad_alloc();
        } else {
            if (!block) block = static_cast<Block*>(std::malloc(bytes));
            if (!block) throw std::bad_alloc();
            if (count) std::memcpy(block->Items(), m_pBlock->Items(), static_cast<size_t>(count) * sizeof(T*));
            if (m_pBlock && !m_pBlock->InRegion()) std::free(m_pBlock);
        }
        block->count = count;
        block->capacityAndPlace = wanted | (inRegion ? Block::kInRegion : 0);
        m_pBlock = block;
        if (!inRegion) NoteHeapArray();
    }

    Block* m_pBlock = nullptr;
};

}  // namespace tsr
