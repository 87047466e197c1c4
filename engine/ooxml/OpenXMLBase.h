#pragma once
// The base of every XML element class of the office formats. An element object stands over one
// element of a parsed tree: Parse hands each attribute and child element to an overridable hook,
// and what the class does not take into a field of its own the base keeps, so that writing the
// element back reproduces it. Writing makes a new element under a parent and fills it through
// two hooks, the base appending the kept attributes and children after the class's own.
//
// An element class derives from one of the section bases below, overrides ParseAttribute and
// ParseSubTag with a chain of exact name comparisons (handing anything else to the base), and,
// when it writes itself, AddAttributes and AddSubTags (calling the base last). Each class adds
// a class-level factory "Parse<Element>" (tag, context) that constructs the object over the tag
// and calls Parse.
//
// The element objects are a read model over the tree. The kept attributes and children are the
// tree's own items, borrowed; writing them into a new tree shares the same objects. The outermost
// Parse of an element tree holds the tag it parsed (one reference for the whole element tree), so
// the items under it stay while any element over them is used through its root; m_pXMLTag is
// borrowed alike.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/containers/XMLNodePool.h"
#include "engine/containers/XMLParseRegion.h"
#include "engine/containers/XMLTag.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

// What an element keeps without reading it, borrowed from the tree it was parsed from. No count is
// taken per item: freeing a large element tree would otherwise reach back into every kept node of
// the (by then cold) tree, which was the largest single cost of building and dropping one. An item
// kept outside any Parse (a hook called on its own, a walk of a class that never runs Parse) has no
// tree hold over it: from then on the list holds a reference to each of its items itself.
template <class T>
class OpenXMLKeptItems {
public:
    OpenXMLKeptItems() = default;
    ~OpenXMLKeptItems() {
        if (!m_pBlock) return;
        ReleaseHeld();
        XMLNodePool::Free(m_pBlock, BlockBytes(m_pBlock->capacity));
    }
    OpenXMLKeptItems(const OpenXMLKeptItems&) = delete;
    OpenXMLKeptItems& operator=(const OpenXMLKeptItems&) = delete;

    uint32_t count() const { return m_pBlock ? m_pBlock->count : 0; }
    bool empty() const { return count() == 0; }
    T* operator[](uint32_t index) const { return m_pBlock->Items()[index]; }
    T* const* begin() const { return m_pBlock ? m_pBlock->Items() : nullptr; }
    T* const* end() const { return m_pBlock ? m_pBlock->Items() + m_pBlock->count : nullptr; }
    // Whether anything was ever added (the list exists).
    bool Exists() const { return m_pBlock != nullptr; }

    // Borrowed unless `hold`, or the list already holds its items. `expected`: how many items the
    // list may come to hold (the items of the tag they are kept from), which sizes its first block.
    void addObject(T* item, bool hold = false, uint32_t expected = 0) {
        if (!item) throw Exception("NSInvalidArgumentException", "Attempt to insert a null object");
        if (!m_pBlock || m_pBlock->count == m_pBlock->capacity) Grow(expected);
        if (hold && !m_pBlock->holds) {
            for (T* kept : *this) kept->retain();
            m_pBlock->holds = true;
        }
        if (m_pBlock->holds) item->retain();
        m_pBlock->Items()[m_pBlock->count++] = item;
    }
    void removeAllObjects() {
        if (!m_pBlock) return;
        ReleaseHeld();
        m_pBlock->count = 0;
    }

private:
    struct Block {
        uint32_t count;
        uint32_t capacity : 31;
        uint32_t holds : 1;
        T** Items() { return reinterpret_cast<T**>(this + 1); }
    };
    static size_t BlockBytes(uint32_t capacity) { return sizeof(Block) + static_cast<size_t>(capacity) * sizeof(T*); }
    void ReleaseHeld() {
        if (!m_pBlock->holds) return;
        for (uint32_t i = m_pBlock->count; i > 0; --i) m_pBlock->Items()[i - 1]->release();
    }
    void Grow(uint32_t expected) {
        // Most elements that keep anything keep one or two items, or all of a few (a text body
        // its paragraphs): the first block is sized for all when they are few.
        constexpr uint32_t kFirstLargest = 8;
        const uint32_t capacity = m_pBlock ? m_pBlock->capacity * 2 : std::clamp<uint32_t>(expected, 2, kFirstLargest);
        if (capacity > (1u << 28)) throw std::bad_alloc();
        auto* block = static_cast<Block*>(XMLNodePool::Allocate(BlockBytes(capacity)));
        block->count = 0;
        block->holds = false;
        if (m_pBlock) {
            block->count = m_pBlock->count;
            block->holds = m_pBlock->holds;
            std::copy(m_pBlock->Items(), m_pBlock->Items() + m_pBlock->count, block->Items());
            XMLNodePool::Free(m_pBlock, BlockBytes(m_pBlock->capacity));
        }
        block->capacity = capacity;
        m_pBlock = block;
    }

    Block* m_pBlock = nullptr;
};
using OpenXMLKeptAttributes = OpenXMLKeptItems<XMLAttribute>;
using OpenXMLKeptSubTags = OpenXMLKeptItems<XMLTag>;

// Marks an element-tree build on this thread while it lives. The outermost one names the tag the
// tree is built over; an element that keeps items while it runs holds that tag, so the items it
// borrows from the tree live as long as the element, whoever keeps it after the root element and
// the document are gone.
//
// The outermost one over a tag also opens a region of its own (as a parse of XML does) that the
// elements made while it runs are cut from, one after the other: a tree is thousands of small
// objects made and dropped together, and the region hands them out and takes them back far more
// cheaply than free lists do. The region lives until the last of its objects is gone and holds the
// tag for them, so an element cut from it needs no hold of its own. (Memory-checked builds have no
// regions: there every element that keeps items holds the tag itself.)
class OpenXMLTreeParse {
public:
    explicit OpenXMLTreeParse(XMLTag* root = nullptr);
    ~OpenXMLTreeParse();
    OpenXMLTreeParse(const OpenXMLTreeParse&) = delete;
    OpenXMLTreeParse& operator=(const OpenXMLTreeParse&) = delete;
    static bool Running();
    // The outermost build's tag; null outside a build.
    static XMLTag* Root();

private:
    XMLNodePool::ParseScope* m_pRegion = nullptr;
};

// The text an element reads (an attribute's value, a tag's character text) as a string of its own.
// A part's elements read one or more per point or cell, and the strings live and die with the
// element tree: inside a build they are cut from its region like the elements, instead of each
// taking a block of the shared pool that freeing the tree then puts back one by one. Text with a
// character reference is decoded as the tree decodes it.
class OpenXMLText final : public String {
public:
    TSR_XML_POOLED
    using String::String;
};
// The attribute's value, quotes removed and references decoded; empty, never null, for an empty
// value (and for no attribute).
Ref<String> OpenXMLAttributeText(const XMLAttribute* attribute);
// The tag's character text, decoded unless it came from a CDATA section; empty, never null, when
// there is none. Null for no tag.
Ref<String> OpenXMLTagText(const XMLTag* tag);

// Each child of the tag to `visit`, in document order, by index (safe should a visit add items).
// A child's visit walks its whole subtree, by then long out of the cache in a large part, and a
// parsed tag's list of children is laid out after its subtree, far from the tag. Many children
// are visited in a few steps (a border with one fill, an empty list style), too few for a tag
// asked for only one child ahead to arrive: the tags are asked for a few children ahead, and the
// lists of the next child (whose tag is then near) while this one is visited.
// A parse cuts a tag, its attributes, its subtree and its lists one after the other from its
// region, so the memory from one child's tag to the next sibling's holds the first one's whole
// subtree (a table cell's is a few kilobytes). Asking for it all a sibling ahead lets the walk of
// the next one find its tags, lists and attributes on the way instead of waiting for each in turn.
// Only a near span is asked for: objects of different chunks, or made apart from a parse or a
// build, give none. A small subtree (a chart's point) is left to the walk and the processor's own
// look-ahead: asking for its few lines costs more than it saves. (The bytes are only asked for,
// never read: a span that is not what it seems costs a few requests, nothing else.)
// These are always inlined: the compiler counts a function that only asks for memory as one with
// no effect, and where it is not inlined early drops the calls to it, requests and all.
[[gnu::always_inline]] inline bool OpenXMLIsNearSpan(const void* from, const void* to) {
    constexpr uintptr_t kSmallestSpan = 1024;
    constexpr uintptr_t kLargestSpan = 8 * 1024;
    const auto begin = reinterpret_cast<uintptr_t>(from);
    const auto end = reinterpret_cast<uintptr_t>(to);
    return end > begin && end - begin >= kSmallestSpan && end - begin <= kLargestSpan;
}
[[gnu::always_inline]] inline void OpenXMLPrefetchSpan(const void* from, const void* to) {
    constexpr uintptr_t kLine = 64;
    if (!OpenXMLIsNearSpan(from, to)) return;
    for (auto line = reinterpret_cast<uintptr_t>(from) & ~(kLine - 1); line < reinterpret_cast<uintptr_t>(to);
         line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
}

// A child's subtree, from its tag to the next sibling's, and the part of the parsed text it was
// read from: its names and values are slices of that text, which lies apart from the tree.
[[gnu::always_inline]] inline void OpenXMLPrefetchSibling(const XMLTag* child, const XMLTag* next) {
    if (!OpenXMLIsNearSpan(child, next)) return;
    OpenXMLPrefetchSpan(child, next);
    const char16_t* text = child->NameBuffer();
    if (text && text == next->NameBuffer())
        OpenXMLPrefetchSpan(text + child->m_uiNameOffset, text + next->m_uiNameOffset);
}

template <class Visit>
inline void OpenXMLForEachSubTag(const XMLTag* tag, Visit&& visit) {
    constexpr uint32_t kTagsAhead = 4;
    const uint32_t initialCount = tag->GetSubTagCount();
    for (uint32_t i = 0; i < initialCount && i < kTagsAhead; ++i) __builtin_prefetch(tag->m_pSubTags[i]);
    if (initialCount != 0) {
        const XMLTag* first = tag->m_pSubTags[0];
        __builtin_prefetch(first->m_pSubTags.begin());
        __builtin_prefetch(first->m_pAttributes.begin());
    }
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) {
        const uint32_t count = tag->GetSubTagCount();
        if (i + kTagsAhead < count) __builtin_prefetch(tag->m_pSubTags[i + kTagsAhead]);
        if (i + 1 < count) {
            const XMLTag* next = tag->m_pSubTags[i + 1];
            __builtin_prefetch(next->m_pSubTags.begin());
            __builtin_prefetch(next->m_pAttributes.begin());
            if (i + 2 < count) OpenXMLPrefetchSibling(next, tag->m_pSubTags[i + 2]);
        }
        visit(tag->m_pSubTags[i]);
    }
}

class OpenXMLBase : public Object {
public:
    // A part's element tree is many small objects made and freed together: inside a build they
    // come from its region, elsewhere from the pool's free lists (see OpenXMLTreeParse). Every
    // block carries the pool's header, large ones too, so that an element can tell whether a
    // build's region holds it; an element made otherwise (on the stack, inside another object)
    // has no header and is told apart when it is made (m_bMadeByNew).
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;
    // init: an element object over the element (null before a write).
    explicit OpenXMLBase(XMLTag* tag) : m_bMadeByNew(IsBlockJustAllocated(this)), m_pXMLTag(tag) {}
    ~OpenXMLBase() override;
    OpenXMLBase(const OpenXMLBase&) = delete;
    OpenXMLBase& operator=(const OpenXMLBase&) = delete;

    // --- parsing ---------------------------------------------------------------------------
    // Every attribute, then every child element, in document order, to the hooks; the hooks'
    // results are not used. The context is passed through untouched. The items are not held
    // while their hooks run: a hook may keep an item, never remove it from the tree. An
    // element that keeps an item holds the tag of the outermost Parse on its thread (m_pTreeHold).
    virtual void Parse(Object* context);
    // m_psCText_ = the element's character text, decoded.
    virtual void ParseCText(Object* context);
    // The base takes `val` (exactly that name, no prefix; a later one replaces an earlier one)
    // and keeps any other attribute. True.
    virtual bool ParseAttribute(XMLAttribute* attribute, Object* context);
    // The base keeps the child element. True.
    virtual bool ParseSubTag(XMLTag* tag, Object* context);
    // The character text as an integer; 0 when there is none.
    virtual int32_t GetCTextAsNumber();

    // --- writing ---------------------------------------------------------------------------
    // m_pXMLTag = a new last child of the parent named m_psTagName, then AddAttributes and
    // AddSubTags. Nothing is made under a null parent (m_pXMLTag is then null).
    virtual void CreateXMLTag(XMLTag* parent);
    // `val` when there is a value, then each kept attribute object itself, in the order read.
    virtual void AddAttributes();
    // Each kept child element object itself (not a copy), in the order read.
    virtual void AddSubTags();
    // A new last child of the parent whose only attribute is `val` = value; m_psVal_ becomes
    // the value (null allowed).
    virtual void CreateValXMLTag(const String* name, const String* value, XMLTag* parent);
    // `val` = "1" or "0".
    virtual void CreateBooleanValXMLTag(const String* name, bool value, XMLTag* parent);
    // `val` = the decimal text of the integer.
    virtual void CreateNumberValXMLTag(const String* name, int32_t value, XMLTag* parent);
    // A new last child of the parent holding only the text (none for a null text).
    virtual void CreateCTextXMLTag(const String* name, const String* text, XMLTag* parent);

    // The kept lists, borrowed; null until something was kept.
    OpenXMLKeptAttributes* GetUnrecognisedAttributes() const {
        return m_pUnrecognisedAttributes.Exists() ? const_cast<OpenXMLKeptAttributes*>(&m_pUnrecognisedAttributes)
                                                  : nullptr;
    }
    OpenXMLKeptSubTags* GetUnrecognisedSubTags() const {
        return m_pUnrecognisedSubTags.Exists() ? const_cast<OpenXMLKeptSubTags*>(&m_pUnrecognisedSubTags) : nullptr;
    }

    // Made in a block of operator new above, whose header may be read. First, so that it fills
    // the word the object's count ends.
    const bool m_bMadeByNew;
    // Set by the constructor of a class that writes itself through the base: a name that
    // lives as long as the program (a class-level constant), never released here.
    const String* m_psTagName = nullptr;
    Ref<String> m_psVal_;
    Ref<String> m_psCText_;
    // The element parsed, or the one made by the last write; the tree owns it.
    XMLTag* m_pXMLTag = nullptr;
    // One pointer each until the first item is kept: most elements keep nothing.
    OpenXMLKeptAttributes m_pUnrecognisedAttributes;
    OpenXMLKeptSubTags m_pUnrecognisedSubTags;
    // The tag of the tree this element was built from, and so the tree under it, which the kept
    // items are borrowed from: one count on one tag, the same for every element, taken by the
    // outermost Parse and by an element that keeps something (most keep nothing).
    Ref<XMLTag> m_pTreeHold;

private:
    // True when the item may be borrowed: a tree build runs and this element now holds its tag.
    bool HoldParsedTree();
    // Whether `self` is the block operator new handed out last on this thread (asked once, by
    // the constructor, right after the allocation of the object it makes).
    static bool IsBlockJustAllocated(const void* self) {
        if (self != s_pLastElementBlock) return false;
        s_pLastElementBlock = nullptr;
        return true;
    }
    static inline thread_local const void* s_pLastElementBlock = nullptr;
};

// The section bases the element classes derive from; they add nothing of their own.
class DrawingMLBase : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};
class DiagramMLBase : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};
class PML_19_2_Base : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};
class PML_19_3_Base : public OpenXMLBase {
public:
    using OpenXMLBase::OpenXMLBase;
};

// A new element object, its first count taken without an atomic step: no other thread can see it
// before its factory returns it.
template <class Element, class... Args>
Ref<Element> MakeOpenXMLElement(Args&&... args) {
    auto* element = new Element(std::forward<Args>(args)...);
    element->retainUnpublished();
    return Ref<Element>::adopt(element);
}

// The body of every class-level "Parse<Element>" factory: a new element object over the tag,
// parsed with the context.
template <class Element>
Ref<Element> ParseOpenXMLElement(XMLTag* tag, Object* context) {
    Ref<Element> element = MakeOpenXMLElement<Element>(tag);
    element->Parse(context);
    return element;
}

// Appends a child's element to one of an element's lists. The first append sizes the list for every
// child the parent holds: a chart's point lists run to many thousands, and a list grown step by
// step is copied over again at each step.
template <class T, class U>
inline void OpenXMLAppendChild(std::vector<Ref<T>>& list, Ref<U> element, const XMLTag* parent) {
    if (list.empty() && parent) list.reserve(parent->GetSubTagCount());
    list.push_back(std::move(element));
}

// An element's destructor gives up what it holds through this: an object only the element holds
// (most of its children, lists and strings) ends without an atomic step on its count, and the
// blocks of a build's region that the whole subtree frees go back to it in one step.
class OpenXMLOwnedRelease {
public:
    OpenXMLOwnedRelease() = default;
    OpenXMLOwnedRelease(const OpenXMLOwnedRelease&) = delete;
    OpenXMLOwnedRelease& operator=(const OpenXMLOwnedRelease&) = delete;

    template <class T>
    const OpenXMLOwnedRelease& operator()(Ref<T>& field) const {
        if (T* object = field.detach()) static_cast<const Object*>(object)->releaseOwned();
        return *this;
    }
    // A list's items are dropped in the order they were made, and a build cuts each one's whole
    // subtree from its region before the next item: the span from the next item to the one after
    // it is that item's subtree (a table cell's is a couple of kilobytes), asked for while this
    // one goes, so that the drop of a large tree, long out of the cache, does not wait on each
    // element and string of it in turn. A list's items are of one kind: one whose first items are
    // small (a chart's points) is dropped without asking.
    template <class T>
    const OpenXMLOwnedRelease& operator()(std::vector<Ref<T>>& list) const {
        const size_t count = list.size();
        if (count < 2 || !OpenXMLIsNearSpan(list[0].get(), list[1].get())) {
            for (Ref<T>& item : list) (*this)(item);
            return *this;
        }
        OpenXMLPrefetchSpan(list[0].get(), list[1].get());
        for (size_t i = 0; i < count; ++i) {
            if (i + 2 < count) OpenXMLPrefetchSpan(list[i + 1].get(), list[i + 2].get());
            (*this)(list[i]);
        }
        return *this;
    }

private:
    XMLNodePool::ReleaseScope m_scope;
};

}  // namespace tsr
