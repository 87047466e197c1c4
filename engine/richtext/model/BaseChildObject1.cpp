#include "engine/richtext/model/BaseChildObject1.h"

#include <atomic>

#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/OffsetCache.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/Null.h"

namespace tsr {

BaseChildObject1::BaseChildObject1() : m_ulObjectNumber(OfficeDocumentHelper::GetNextObjectNumber()) {}

BaseChildObject1::~BaseChildObject1() {
    if (objects) {
        for (const Ref<Object>& child : objects->objects()) {
            if (child.get() != Null::null()) static_cast<BaseChildObject1*>(child.get())->SetParent(nullptr);
        }
        objects->removeAllObjects();
    }
}

// --- identity, flags and cookies

void BaseChildObject1::SetDeleted(bool flag) {
    if (flag == m_bDeleted) return;
    dropParentChildGlyphSpans();
    if (m_bGlyphLengthLoaded) {
        const uint32_t offset = GetGlyphOffset();
        // DoGetGlyphLength runs while the node still has its old flag: it is the length the node
        // has when visible.
        if (flag) ContentLengthChanged(offset, -static_cast<int32_t>(m_ulGlyphLength), true, false);
        else ContentLengthChanged(offset, static_cast<int32_t>(DoGetGlyphLength()), false, false);
        m_bGlyphLengthLoaded = false;
        m_ulGlyphLength = 0;
    }
    m_bDeleted = flag;
}

void BaseChildObject1::SetUICookie(Object* cookie) {
    if (cookie == m_pUICookie.get()) return;
    m_pUICookie = cookie;
}

void BaseChildObject1::Output() { DoOutput(0, ~(0x100u | 0x200u)); }

void BaseChildObject1::DoOutput(uint32_t level, uint32_t flags) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = GetObjectEx(i)) child->DoOutput(level + 1, flags);
    }
}

// --- children

BaseChildObject1* BaseChildObject1::childAtIndex(uint32_t index) const {
    if (!objects || index >= objects->count()) return nullptr;
    Object* object = objects->objects()[index].get();
    return object == Null::null() ? nullptr : static_cast<BaseChildObject1*>(object);
}

uint32_t BaseChildObject1::GetObjectCount() { return childCount(); }

BaseChildObject1* BaseChildObject1::GetObject(uint32_t index) { return childAtIndex(index); }

BaseChildObject1* BaseChildObject1::GetObjectEx(uint32_t index) { return childAtIndex(index); }

BaseChildObject1* BaseChildObject1::GetFirstObject() { return GetObject(0); }

BaseChildObject1* BaseChildObject1::GetLastObject() {
    const uint32_t count = GetObjectCount();
    return count ? GetObject(count - 1) : nullptr;
}

int32_t BaseChildObject1::GetObjectIndex(const BaseChildObject1* child) {
    if (!objects || !child) return -1;
    const auto& list = objects->objects();
    if (child->m_ulIndexHint < list.size() && list[child->m_ulIndexHint].get() == child)
        return static_cast<int32_t>(child->m_ulIndexHint);
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == child) {
            child->m_ulIndexHint = static_cast<uint32_t>(i);
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t BaseChildObject1::GetIndexInParent() {
    BaseChildObject1* p = parent.get();
    return p ? p->GetObjectIndex(this) : -1;
}

bool BaseChildObject1::IsLastObjectInParent() {
    BaseChildObject1* p = parent.get();
    if (!p) return false;
    const int32_t index = p->GetObjectIndex(this);
    return index != -1 && static_cast<uint32_t>(index) + 1 == p->GetObjectCount();
}

BaseChildObject1* BaseChildObject1::GetNextPeerObject() {
    BaseChildObject1* p = parent.get();
    if (!p) return nullptr;
    const int32_t index = p->GetObjectIndex(this);
    if (index < 0) return nullptr;
    return p->GetObject(static_cast<uint32_t>(index) + 1);
}

int32_t BaseChildObject1::GetIndexOfObjectAtLocation(DocumentPosition* position) {
    if (!position) return -1;
    const uint32_t t = position->GetGlyphOffset();
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (!child) continue;
        const uint32_t o = child->GetGlyphOffset();
        if (o <= t && t < o + child->GetGlyphLength()) return static_cast<int32_t>(i);
    }
    return -1;
}

void BaseChildObject1::AddObject_(BaseChildObject1* child, uint32_t index) {
    if (!objects) objects = MutableArray::create();
    DropChildGlyphSpans();
    if (child) child->SetParent(this);
    Ref<Object> stored = child ? static_cast<Object*>(child) : static_cast<Object*>(Null::null());
    const bool appended = index >= objects->count();
    if (!appended) objects->insertObject(std::move(stored), index);
    else objects->addObject(std::move(stored));
    // A note of the main text registers with the root content, also when undo puts a copy back,
    // so that the numbers stay without gaps. Comment references and object anchors join later.
    auto* note = cast<FootEndNote>(child);
    if (note) {
        auto* content = cast<DocumentContent>(GetTopLevelParent_());
        if (content && content->m_bRegistrationDeferred_) {
            content->DeferredChildPlaced_(this, child, appended);
        } else if (content) {
            content->DoClearCache();
            content->AddedFootEndNoteAtLocation(note, note->GetGlyphOffset());
        }
    }
    // A reference enters the registry when first placed; a copy that undo puts back keeps the
    // entry its original had.
    auto* reference = cast<CommentReference>(child);
    if (reference) {
        auto* content = cast<DocumentContent>(GetTopLevelParent_());
        if (content && content->m_bRegistrationDeferred_) {
            content->DeferredChildPlaced_(this, child, appended);
        } else if (content && reference->m_ulOriginalObjectNumber == 0) {
            content->DoClearCache();
            content->AddedCommentReferenceAtLocation(reference, reference->GetGlyphOffset());
        }
    }
    // A node placed with children of its own may bring notes or references along.
    if (child && !note && !reference && child->BaseChildObject1::GetObjectCount() > 0) {
        if (auto* content = cast<DocumentContent>(GetTopLevelParent_()); content && content->m_bRegistrationDeferred_)
            content->DeferredChildPlaced_(this, child, appended);
    }
}

void BaseChildObject1::DeleteObject(uint32_t index) {
    if (!objects || index >= objects->count()) return;
    Ref<Object> removed = objects->objects()[index];
    objects->removeObjectAtIndex(index);
    DropChildGlyphSpans();
    // The removed node keeps its number of the old parent only while it is attached.
    if (removed.get() != Null::null()) {
        auto* child = static_cast<BaseChildObject1*>(removed.get());
        if (auto* note = cast<FootEndNote>(child)) {
            if (auto* content = cast<DocumentContent>(GetTopLevelParent_())) content->RemovedFootEndNote(note);
        }
        if (auto* reference = cast<CommentReference>(child)) {
            if (auto* content = cast<DocumentContent>(GetTopLevelParent_()))
                content->RemovedCommentReference(reference);
        }
        if (child->parent.get() == this) child->SetParent(nullptr);
    }
}

void BaseChildObject1::MoveObject(BaseChildObject1* child, uint32_t index, BaseChildObject1* newParent,
                                  uint32_t newIndex) {
    if (!objects || index >= objects->count() || !newParent) return;
    Ref<Object> held = objects->objects()[index];
    objects->removeObjectAtIndex(index);
    DropChildGlyphSpans();
    newParent->DropChildGlyphSpans();
    if (!newParent->objects) newParent->objects = MutableArray::create();
    if (auto* content = cast<DocumentContent>(newParent->GetTopLevelParent_());
        content && content->m_bRegistrationDeferred_)
        content->DeferredPlacingOutOfOrder_();
    if (child) child->SetParent(newParent);
    if (newIndex < newParent->objects->count()) newParent->objects->insertObject(std::move(held), newIndex);
    else newParent->objects->addObject(std::move(held));
}

bool BaseChildObject1::DeleteObjectFromParent(bool report) {
    Ref<BaseChildObject1> former = parent.lock();
    if (!former) return false;
    const int32_t index = former->GetObjectIndex(this);
    if (index < 0) return false;
    uint32_t offset = 0, length = 0;
    if (report) {
        offset = GetGlyphOffset();
        length = GetGlyphLength();
    }
    Ref<BaseChildObject1> self(this);  // the removal may release the last other reference
    former->DeleteObject(static_cast<uint32_t>(index));
    if (report) former->ContentLengthChanged(offset, -static_cast<int32_t>(length), true, false);
    return true;
}

void BaseChildObject1::SetParent(BaseChildObject1* node) {
    parent = node;
    m_ulParentObjectNumber = node ? node->m_ulObjectNumber : 0;
}

// --- ancestry and document

Document1* BaseChildObject1::GetDocument() {
    BaseChildObject1* p = parent.get();
    return p ? p->GetDocument() : nullptr;
}

bool BaseChildObject1::IsTopLevelParent() {
    return !parent.get() || cast<HeaderFooter1>(this) || cast<DocumentContent>(this);
}

BaseChildObject1* BaseChildObject1::GetTopLevelParent_() {
    BaseChildObject1* node = this;
    while (!node->IsTopLevelParent()) node = node->parent.get();
    return node;
}

BaseChildObject1* BaseChildObject1::GetTopLevelContainer() {
    for (BaseChildObject1* node = this; node; node = node->parent.get()) {
        if (cast<Section1>(node) || cast<HeaderFooter1>(node)) return node;
        if (cast<DocumentContent>(node)) return nullptr;
    }
    return nullptr;
}

uint32_t BaseChildObject1::GetTableLevel() {
    BaseChildObject1* p = parent.get();
    if (!p) return 0;
    return p->GetTableLevel() + (cast<Table1>(this) ? 1 : 0);
}

Table1* BaseChildObject1::GetParentTable() {
    for (BaseChildObject1* node = parent.get(); node; node = node->parent.get()) {
        if (auto* table = cast<Table1>(node)) return table;
    }
    return nullptr;
}

bool BaseChildObject1::InternalCallsAllowed() {
    Document1* document = GetDocument();
    return document ? document->InternalCallsAllowed() : true;
}

bool BaseChildObject1::SetInternalCallsAllowed(bool allowed) {
    Document1* document = GetDocument();
    return document ? document->SetInternalCallsAllowed(allowed) : true;
}

void BaseChildObject1::SetDirty(bool dirty, bool clearLastChange) {
    Document1* document = GetDocument();
    if (!document) return;
    if (dirty) document->SetDirty();
    else document->SetClean(clearLastChange);
}

ParagraphStyle1* BaseChildObject1::GetParagraphStyle() {
    BaseChildObject1* p = parent.get();
    return p ? p->GetParagraphStyle() : nullptr;
}

CharacterStyle* BaseChildObject1::GetCharacterStyle() {
    BaseChildObject1* p = parent.get();
    return p ? p->GetCharacterStyle() : nullptr;
}

Ref<Object> BaseChildObject1::GetLowLevelCookie() { return nullptr; }

// --- positions

Ref<DocumentPosition> BaseChildObject1::newOffsetPositionEx(uint32_t glyphOffset, bool setTableLevel) {
    auto position = make<DocumentPosition>(this, static_cast<int32_t>(glyphOffset));
    if (setTableLevel) position->m_uiTableLevel = GetTableLevel();
    return position;
}

Ref<DocumentPosition> BaseChildObject1::newOffsetPosition(uint32_t glyphOffset) {
    return newOffsetPositionEx(glyphOffset, false);
}

Ref<DocumentPosition> BaseChildObject1::newStartPositionEx(bool setTableLevel) {
    return newOffsetPositionEx(0, setTableLevel);
}

Ref<DocumentPosition> BaseChildObject1::newStartPosition() { return newOffsetPositionEx(0, false); }

// --- right-to-left (the writing into the kept file structures is in BaseChildObject1_RTL.cpp)

bool BaseChildObject1::GetRTL() {
    for (BaseChildObject1* node = this; node; node = node->parent.get()) {
        if (node->m_b3RTL != -1) return node->m_b3RTL == 1;
    }
    return false;
}

void BaseChildObject1::DoSetRTL(bool flag) {
    LowLevelSetRTL(flag);
    HighLevelSetRTL(flag);
    SetDirty(true, false);
}

void BaseChildObject1::HighLevelSetRTL(bool flag) {
    m_b3RTL = flag ? 1 : 0;
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = GetObjectEx(i)) child->HighLevelSetRTL(flag);
    }
}

// --- glyph and DOC offsets and lengths

void BaseChildObject1::clearLengthCaches() {
    m_bGlyphLengthLoaded = false;
    m_ulGlyphLength = 0;
    m_bDOCLengthLoaded = false;
    m_cpDOCLength = 0;
}

void BaseChildObject1::clearOffsetCaches() {
    m_bGlyphOffsetLoaded = false;
    m_ulGlyphOffset = 0;
    m_bDOCOffsetLoaded = false;
    m_cpDOCOffset = 0;
}

uint32_t BaseChildObject1::loadGlyphOffset() {
    catchUpWithParentIndex();
    if (!m_bGlyphOffsetLoaded) {
        m_ulGlyphOffset = DoGetGlyphOffset();
        m_bGlyphOffsetLoaded = true;
    }
    return m_ulGlyphOffset;
}

namespace {

// One of the two coordinate systems: a node's cached offset and the way to its length.
struct CoordinateCache {
    bool BaseChildObject1::*loaded;
    uint32_t BaseChildObject1::*offset;
    uint32_t (BaseChildObject1::*length)();
    uint32_t (BaseChildObject1::*nodeOffset)();
};

const CoordinateCache kGlyphCoordinates = {&BaseChildObject1::m_bGlyphOffsetLoaded, &BaseChildObject1::m_ulGlyphOffset,
                                           &BaseChildObject1::GetGlyphLength, &BaseChildObject1::GetGlyphOffset};
const CoordinateCache kDOCCoordinates = {&BaseChildObject1::m_bDOCOffsetLoaded, &BaseChildObject1::m_cpDOCOffset,
                                         &BaseChildObject1::GetDOCLength, &BaseChildObject1::GetDOCOffset};

uint32_t offsetOfChildAt(BaseChildObject1* node, uint32_t index, const CoordinateCache& k) {
    // The node's own offset brings it level first: its children's caches are read below.
    (node->*k.nodeOffset)();
    BaseChildObject1* target = node->GetObjectEx(index);
    if (target && target->*k.loaded) return target->*k.offset;
    // Back to the nearest earlier sibling whose offset is known, or to this node's start.
    uint32_t from = index;
    uint32_t q = 0;
    bool known = false;
    while (from > 0) {
        BaseChildObject1* before = node->GetObjectEx(from - 1);
        if (before && before->*k.loaded) {
            q = before->*k.offset + (before->*k.length)();
            known = true;
            break;
        }
        --from;
    }
    if (!known) q = (node->*k.nodeOffset)();
    for (uint32_t i = from; i < index; ++i) {
        BaseChildObject1* child = node->GetObjectEx(i);
        if (!child) {
            q += 1;
            continue;
        }
        child->*k.offset = q;
        child->*k.loaded = true;
        q += (child->*k.length)();
    }
    return q;
}

}  // namespace

// A standing index answers for its children (their own caches may lag behind it); without one
// the walk is the lazy one, which builds no index: a child's offset is asked in the middle of
// edits, when a later sibling may not have its final length yet.
uint32_t BaseChildObject1::glyphOffsetOfChildAt(uint32_t index) {
    const uint32_t count = GetObjectCount();
    if (ChildSpanIndex* spans = index < count ? standingChildSpanIndex(count) : nullptr)
        return GetGlyphOffset() + spans->at(index).start;
    return offsetOfChildAt(this, index, kGlyphCoordinates);
}

uint32_t BaseChildObject1::docOffsetOfChildAt(uint32_t index) {
    const uint32_t count = GetObjectCount();
    if (ChildSpanIndex* spans = index < count ? standingChildSpanIndex(count) : nullptr)
        return GetDOCOffset() + spans->at(index).docStart;
    return offsetOfChildAt(this, index, kDOCCoordinates);
}

uint32_t BaseChildObject1::DoGetGlyphOffset() {
    BaseChildObject1* p = parent.get();
    if (!p) return 0;
    const int32_t index = p->GetObjectIndex(this);
    if (index < 0) return p->GetGlyphOffset() + p->sumOfChildGlyphLengths();
    return p->glyphOffsetOfChildAt(static_cast<uint32_t>(index));
}

uint32_t BaseChildObject1::GetGlyphLength() {
    if (m_bDeleted) return 0;
    if (!m_bGlyphLengthLoaded) {
        m_ulGlyphLength = DoGetGlyphLength();
        m_bGlyphLengthLoaded = true;
    }
    return m_ulGlyphLength;
}

uint32_t BaseChildObject1::sumOfChildGlyphLengths() {
    uint32_t sum = 0;
    const uint32_t count = GetObjectCount();
    if (ChildSpanIndex* index = standingChildSpanIndex(count)) return index->at(count - 1).end;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        sum += child ? child->GetGlyphLength() : 1;
    }
    return sum;
}

uint32_t BaseChildObject1::sumOfChildDOCLengths() {
    uint32_t sum = 0;
    const uint32_t count = GetObjectCount();
    if (ChildSpanIndex* index = standingChildSpanIndex(count)) return index->at(count - 1).docEnd;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        sum += child ? child->GetDOCLength() : 1;
    }
    return sum;
}

uint32_t BaseChildObject1::DoGetGlyphLength() { return sumOfChildGlyphLengths(); }

uint32_t BaseChildObject1::GetDOCOffset() {
    catchUpWithParentIndex();
    if (m_bDOCOffsetLoaded) return m_cpDOCOffset;
    BaseChildObject1* p = parent.get();
    // A detached node answers what was copied into it and leaves it unloaded.
    if (!p) return m_cpDOCOffset;
    const int32_t index = p->GetObjectIndex(this);
    m_cpDOCOffset =
        index < 0 ? p->GetDOCOffset() + p->sumOfChildDOCLengths() : p->docOffsetOfChildAt(static_cast<uint32_t>(index));
    m_bDOCOffsetLoaded = true;
    return m_cpDOCOffset;
}

uint32_t BaseChildObject1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = sumOfChildDOCLengths();
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

uint32_t BaseChildObject1::GlyphOffsetToDOCOffsetRelative(uint32_t g) {
    const uint32_t count = GetObjectCount();
    if (count == 0) return g;
    const uint32_t start = GetGlyphOffset();
    uint32_t d = 0;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (!child) {
            d += 1;
            continue;
        }
        const uint32_t r = child->GetGlyphOffset() - start;
        // At a boundary the later child takes the offset; an empty child is never entered, so the
        // offset after hidden text maps behind the hidden characters.
        if (g < r + child->GetGlyphLength()) return d + child->GlyphOffsetToDOCOffsetRelative(g - r);
        d += child->GetDOCLength();
    }
    return d;
}

uint32_t BaseChildObject1::DoConvertDOCOffsetToGlyphOffset(uint32_t d) {
    const uint32_t count = GetObjectCount();
    if (count == 0) return 0;
    uint32_t c = 0;
    BaseChildObject1* candidate = nullptr;
    uint32_t candidateStart = 0;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (c == d && child) return child->GetGlyphOffset();
        if (c > d) break;
        candidate = child;
        candidateStart = c;
        c += child ? child->GetDOCLength() : 1;
    }
    const uint32_t end = candidate ? candidateStart + candidate->GetDOCLength() : candidateStart + 1;
    if (candidate && d < end) return candidate->DoConvertDOCOffsetToGlyphOffset(d - candidateStart);
    const uint32_t after = GetGlyphAfterOffset();
    return after ? after - 1 : 0;
}

BaseChildObject1::ChildSpanIndex* BaseChildObject1::indexedChildGlyphSpans(uint32_t count) {
    if (ChildSpanIndex* index = standingChildSpanIndex(count)) return index;
    DropChildGlyphSpans();
    auto index = std::make_unique<ChildSpanIndex>();
    index->spans.resize(count);
    // From the lengths alone, as the lazy walk sums them from the node's start: no cached child
    // offset is read, so a child left behind by an index dropped before is not believed.
    uint32_t q = 0, dq = 0;
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (child) child->m_ulIndexHint = i;
        const uint32_t length = child ? child->GetGlyphLength() : 1;
        const uint32_t docLength = child ? child->GetDOCLength() : 1;
        index->spans[i] = {q, q + length, dq, dq + docLength};
        q += length;
        dq += docLength;
    }
    childGlyphSpans = std::move(index);
    return childGlyphSpans.get();
}

uint64_t BaseChildObject1::ChildSpanIndex::nextShiftStamp() {
    return s_childSpanShiftCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t BaseChildObject1::ChildSpanIndex::lastShiftStamp() {
    return s_childSpanShiftCount.load(std::memory_order_relaxed);
}

void BaseChildObject1::ChildSpanIndex::writeShift() {
    for (size_t i = shiftFrom; i < spans.size(); ++i) spans[i] = at(static_cast<uint32_t>(i));
    shiftFrom = 0xFFFFFFFFu;
    glyphShift = docShift = 0;
}

bool BaseChildObject1::noteIndexedChildLengthChange(BaseChildObject1* child) {
    const uint32_t count = childCount();
    ChildSpanIndex* index = standingChildSpanIndex(count);
    if (!index) return false;
    const uint32_t at = child->m_ulIndexHint;
    if (at >= count || childAtIndex(at) != child) return false;
    index->changedChild = at;
    index->childrenBehind = true;
    // The spans are about to shift: a node found level before this is asked again.
    ChildSpanIndex::nextShiftStamp();
    return true;
}

void BaseChildObject1::settleChangedChildSpan() {
    ChildSpanIndex* index = childGlyphSpans.get();
    const uint32_t at = index->changedChild;
    index->changedChild = 0xFFFFFFFFu;
    BaseChildObject1* child = at < childCount() ? childAtIndex(at) : nullptr;
    if (!child) return;
    // Typing goes on in the child the pending shift starts after; anything else writes it first.
    if (index->shiftFrom != 0xFFFFFFFFu && index->shiftFrom != at + 1) index->writeShift();
    ChildGlyphSpan& span = index->spans[at];
    // Unsigned differences: a shrinking child wraps round and the sums wrap back.
    const uint32_t glyphShift = span.start + child->GetGlyphLength() - span.end;
    const uint32_t docShift = span.docStart + child->GetDOCLength() - span.docEnd;
    if (glyphShift == 0 && docShift == 0) return;
    index->shiftStamp = ChildSpanIndex::nextShiftStamp();
    span.end += glyphShift;
    span.docEnd += docShift;
    if (at + 1 < index->spans.size()) {
        index->shiftFrom = at + 1;
        index->glyphShift += glyphShift;
        index->docShift += docShift;
    }
}

void BaseChildObject1::catchUpWithParentIndex() {
    // Nothing shifted anywhere since the node was found level: no ancestor's index can have
    // left it behind, and the walk up is saved (the most of what an offset asked costs).
    const uint64_t now = ChildSpanIndex::lastShiftStamp();
    if (m_ulLevelWithShift == now) return;
    // Else one step up per level while no ancestor's index is behind. A node found level since
    // its parent's last shift is passed over; a change not yet settled into the spans may shift
    // them, so it is asked about.
    for (BaseChildObject1* node = this; BaseChildObject1* p = node->parent.get(); node = p) {
        const ChildSpanIndex* index = p->childGlyphSpans.get();
        if (index && index->childrenBehind &&
            (index->changedChild != 0xFFFFFFFFu || index->shiftStamp > node->m_ulLevelWithShift)) {
            catchUpWithParentIndexFromTop();
            break;
        }
    }
    // Level with every shift up to now (a settle on the way took a later stamp, which only makes
    // the next question walk once more).
    if (m_ulLevelWithShift < now) m_ulLevelWithShift = now;
}

void BaseChildObject1::catchUpWithParentIndexFromTop() {
    BaseChildObject1* p = parent.get();
    if (!p) return;
    p->catchUpWithParentIndexFromTop();
    ChildSpanIndex* index = p->standingChildSpanIndex(p->childCount());
    if (!index || !index->childrenBehind || index->shiftStamp <= m_ulLevelWithShift) return;
    // The hint is exact while the index stands; a node it misses is no child of the list (a
    // copy that took the parent link).
    const uint32_t at = m_ulIndexHint;
    if (at >= index->spans.size() || p->childAtIndex(at) != this) return;
    if (!m_bGlyphOffsetLoaded && !m_bDOCOffsetLoaded) return;
    const ChildGlyphSpan span = index->at(at);
    const uint32_t glyph = (p->m_bGlyphOffsetLoaded ? p->m_ulGlyphOffset : p->GetGlyphOffset()) + span.start;
    const uint32_t doc = p->GetDOCOffset() + span.docStart;
    m_ulLevelWithShift = index->shiftStamp;
    if ((!m_bGlyphOffsetLoaded || m_ulGlyphOffset == glyph) && (!m_bDOCOffsetLoaded || m_cpDOCOffset == doc)) return;
    // Moved: what the node holds counted from its old place.
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = childAtIndex(i)) child->ResetOffset();
    }
    DropChildGlyphSpans();
    m_ulGlyphOffset = glyph;
    m_bGlyphOffsetLoaded = true;
    m_cpDOCOffset = doc;
    m_bDOCOffsetLoaded = true;
}

int32_t BaseChildObject1::findChildIndexAtOffset(uint32_t t, bool f) {
    const uint32_t count = GetObjectCount();
    if (count == 0) return -1;
    ChildSpanIndex* spans = nullptr;
    if (count >= kIndexedChildCount) {
        spans = standingChildSpanIndex(count);
        if (!spans) spans = indexedChildGlyphSpans(count);
    }
    const uint32_t base = spans ? GetGlyphOffset() : 0;
    if (spans) {
        // The hint's child, the one after it or the one before, where that child is the one
        // answer: a child holding t is, unless it starts at t when children starting there may
        // be taken (f false) and an empty child before it starts there too, a choice left to
        // the search. No two children hold t, so the order they are tried in changes no answer;
        // typing asks about the hint's child most.
        const uint32_t last = spans->lastFound;
        for (const uint32_t near : {last, last + 1, last - 1}) {
            // The one before the first wraps round past the count.
            if (near >= count) continue;
            const ChildGlyphSpan span = spans->at(near);
            const uint32_t p = base + span.start, e = base + span.end;
            if (!(p <= t && t < e)) continue;
            if (f || p < t || near == 0 || base + spans->at(near - 1).start < t) {
                spans->lastFound = near;
                return static_cast<int32_t>(near);
            }
            break;
        }
    }
    uint32_t lo = 0, hi = count - 1, probe = count / 2;
    // Each round narrows [lo, hi] or steps right over an empty child; count + 2 rounds is a
    // bound no contiguous child list reaches.
    for (uint32_t round = 0; round < 2 * count + 2; ++round) {
        uint32_t p, e;
        if (spans) {
            const ChildGlyphSpan span = spans->at(probe);
            p = base + span.start;
            e = base + span.end;
        } else {
            // A list this short has no index to answer for it: the child's cached offset, once
            // this node is level (which resets the child's where it moved), as the lazy walk
            // reads it first; else that walk.
            BaseChildObject1* child = GetObjectEx(probe);
            GetGlyphOffset();
            p = child && child->m_bGlyphOffsetLoaded ? child->m_ulGlyphOffset
                                                     : offsetOfChildAt(this, probe, kGlyphCoordinates);
            e = p + (child ? child->GetGlyphLength() : 1);
        }
        const bool accepted = f ? (p <= t && t < e) : (p <= t && (p == t || t < e));
        if (accepted) {
            if (spans) spans->lastFound = probe;
            return static_cast<int32_t>(probe);
        }
        if (p == t) {
            // An empty child at t: the next one may hold t; past the last child nothing does.
            if (probe >= hi) return -1;
            ++probe;
            continue;
        }
        if (p < t) {
            lo = probe;
            uint32_t next = (hi + probe) / 2;
            probe = next == probe ? probe + 1 : next;
        } else {
            hi = probe;
            uint32_t next = (lo + probe) / 2;
            probe = next == probe ? probe - 1 : next;
        }
        if (lo == hi || probe >= count) return -1;
    }
    return -1;
}

char16_t BaseChildObject1::GetCharacterAtOffset(uint32_t t) {
    const int32_t index = findChildIndexAtOffset(t, true);
    if (index < 0) return 0;
    BaseChildObject1* child = GetObjectEx(static_cast<uint32_t>(index));
    return child ? child->GetCharacterAtOffset(t) : 0;
}

// --- cache control

void BaseChildObject1::ClearCache() {
    Document1* document = GetDocument();
    if (!document) return;
    if (DocumentContent* content = document->GetDocumentContent()) content->DoClearCache();
}

void BaseChildObject1::DoClearCache() {
    // The parent's index holds this node's span, which may not stand once the node is asked again.
    dropParentChildGlyphSpans();
    DropChildGlyphSpans();
    clearOffsetCaches();
    clearLengthCaches();
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = childAtIndex(i)) child->DoClearCache();
    }
}

void BaseChildObject1::DropChildGlyphSpans() {
    if (!childGlyphSpans) return;
    const bool behind = childGlyphSpans->childrenBehind;
    childGlyphSpans.reset();
    if (!behind) return;
    // Without the index nothing tells a child left behind from one up to date.
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = childAtIndex(i)) child->ResetOffset();
    }
}

void BaseChildObject1::ResetOffset() {
    // Called on a single child too, not only from its parent's walk.
    dropParentChildGlyphSpans();
    DropChildGlyphSpans();
    clearOffsetCaches();
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = childAtIndex(i)) child->ResetOffset();
    }
}

namespace {

// The child a length change comes up from, for the parent it is passed to: a long list shifts
// the spans after that child instead of resetting every later child.
thread_local BaseChildObject1* t_lengthChangeFrom = nullptr;
thread_local BaseChildObject1* t_lengthChangeTo = nullptr;

}  // namespace

void BaseChildObject1::ContentLengthChanged(uint32_t t, int32_t d, bool a, bool b) {
    BaseChildObject1* from = t_lengthChangeTo == this ? t_lengthChangeFrom : nullptr;
    t_lengthChangeFrom = t_lengthChangeTo = nullptr;
    clearLengthCaches();
    if (!from || !noteIndexedChildLengthChange(from)) {
        DropChildGlyphSpans();
        const uint32_t count = childCount();
        uint32_t q = GetGlyphOffset();
        bool resetting = false;
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = childAtIndex(i);
            if (!resetting && (q > t || (q == t && (a || b)))) resetting = true;
            if (resetting) {
                if (child) child->ResetOffset();
                continue;
            }
            if (i + 1 < count) q += child ? child->GetGlyphLength() : 1;
        }
    }
    if (BaseChildObject1* p = parent.get()) {
        t_lengthChangeFrom = this;
        t_lengthChangeTo = p;
        p->ContentLengthChanged(t, d, a, false);
        t_lengthChangeFrom = t_lengthChangeTo = nullptr;
    }
}

void BaseChildObject1::ContentLengthChangedAtRelativeOffset(uint32_t r, int32_t d, bool a) {
    ContentLengthChanged(GetGlyphOffset() + r, d, a, false);
}

// --- lookup by glyph offset

BaseChildObject1* BaseChildObject1::GetBaseChildObjectAtOffsetEx(uint32_t t, BaseChildObject1* after, bool f) {
    const int32_t index = findChildIndexAtOffset(t, f);
    if (index < 0) return nullptr;
    if (!f && after) return GetObjectAtOffsetAfter(t, static_cast<uint32_t>(index), after);
    return GetObjectEx(static_cast<uint32_t>(index));
}

BaseChildObject1* BaseChildObject1::GetBaseChildObjectAtOffset_(uint32_t t) {
    if (BaseChildObject1* found = GetBaseChildObjectAtOffsetEx(t, nullptr, true)) return found;
    return GetBaseChildObjectAtOffsetEx(t, nullptr, false);
}

BaseChildObject1* BaseChildObject1::GetObjectAtOffsetAfter(uint32_t t, uint32_t index, BaseChildObject1* o) {
    const uint32_t count = GetObjectCount();
    if (index >= count || !o) return nullptr;
    auto startsAt = [&](uint32_t i) { return glyphOffsetOfChildAt(i); };
    // Among the children that start at t, the one right after o.
    uint32_t first = index;
    while (first > 0 && startsAt(first - 1) >= t) --first;
    for (uint32_t i = first; i < count && startsAt(i) <= t; ++i) {
        if (GetObjectEx(i) != o) continue;
        if (o->GetGlyphOffset() != t || i + 1 >= count) return nullptr;
        return startsAt(i + 1) == t ? GetObjectEx(i + 1) : nullptr;
    }
    return nullptr;
}

Paragraph1* BaseChildObject1::GetParagraphAtOffsetEx(uint32_t t, bool inner, bool f) {
    const bool previous = SetInternalCallsAllowed(true);
    Paragraph1* answer = paragraphAtOffsetInternally(t, inner, f);
    SetInternalCallsAllowed(previous);
    return answer;
}

// The descent allows internal calls once, at the top: each level finding the document again
// to set and restore what is already set was a walk up the tree per level.
Paragraph1* BaseChildObject1::paragraphAtOffsetInternally(uint32_t t, bool inner, bool f) {
    BaseChildObject1* child = GetBaseChildObjectAtOffsetEx(t, nullptr, f);
    if (!child) return nullptr;
    auto* paragraph = cast<Paragraph1>(child);
    if (!paragraph) return child->paragraphAtOffsetInternally(t, inner, f);
    Paragraph1* answer = inner ? paragraph->paragraphAtOffsetInternally(t, inner, f) : nullptr;
    return answer ? answer : paragraph;
}

Table1* BaseChildObject1::GetTableAtOffset(uint32_t t, uint32_t level) {
    const bool previous = SetInternalCallsAllowed(true);
    Table1* answer = nullptr;
    if (BaseChildObject1* child = GetBaseChildObjectAtOffsetEx(t, nullptr, true)) {
        if (auto* table = cast<Table1>(child)) {
            if (table->GetTableLevel() == level) {
                answer = table;
            } else {
                answer = table->GetTableAtOffset(t, level);
                if (!answer && level == 0xFFFFFFFFu) answer = table;
            }
        } else {
            answer = child->GetTableAtOffset(t, level);
        }
    }
    SetInternalCallsAllowed(previous);
    return answer;
}

// --- navigation in document order

namespace {

// The walk in document order shared by the paragraph and document-object lookups: from after
// (or before) child c, the first node of kind T, descending into other children with the same
// question from their own start (or end); when this node yields nothing, its parent carries on
// from it.
template <class T, bool kForward>
T* walkInDocumentOrder(BaseChildObject1* node, BaseChildObject1* c, T* (BaseChildObject1::*next)(BaseChildObject1*)) {
    bool found = c == nullptr;
    const uint32_t count = node->GetObjectCount();
    uint32_t first = 0;
    if (!found) {
        // The child's index hint finds it at once: scanning up to it made a walk over all the
        // paragraphs of a long container quadratic. The scan stays for a child the hint misses.
        const int32_t index = node->GetObjectIndex(c);
        if (index >= 0 && uint32_t(index) < count && node->GetObjectEx(uint32_t(index)) == c) {
            first = kForward ? uint32_t(index) + 1 : count - uint32_t(index);
            found = true;
        }
    }
    for (uint32_t step = first; step < count; ++step) {
        BaseChildObject1* child = node->GetObjectEx(kForward ? step : count - 1 - step);
        if (!found) {
            found = child == c;
            continue;
        }
        if (!child) continue;
        if (auto* answer = cast<T>(child)) return answer;
        if (T* inside = (child->*next)(nullptr)) return inside;
    }
    BaseChildObject1* p = node->GetParent();
    return p ? (p->*next)(node) : nullptr;
}

}  // namespace

Paragraph1* BaseChildObject1::GetNextParagraph(BaseChildObject1* c) {
    return walkInDocumentOrder<Paragraph1, true>(this, c, &BaseChildObject1::GetNextParagraph);
}

Paragraph1* BaseChildObject1::GetPrevParagraph(BaseChildObject1* c) {
    return walkInDocumentOrder<Paragraph1, false>(this, c, &BaseChildObject1::GetPrevParagraph);
}

DocumentObject1* BaseChildObject1::GetNextDocumentObject(BaseChildObject1* c) {
    return walkInDocumentOrder<DocumentObject1, true>(this, c, &BaseChildObject1::GetNextDocumentObject);
}

DocumentObject1* BaseChildObject1::GetPrevDocumentObject(BaseChildObject1* c) {
    return walkInDocumentOrder<DocumentObject1, false>(this, c, &BaseChildObject1::GetPrevDocumentObject);
}

// --- text

Ref<MutableString> BaseChildObject1::GetText(bool k) {
    auto text = MutableString::create();
    AppendText(text.get(), k);
    return text;
}

void BaseChildObject1::AppendText(MutableString* text, bool k) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = GetObjectEx(i)) child->AppendText(text, k);
    }
}

// --- break offsets

void BaseChildObject1::SetupPageBreakOffsets(OffsetCache* cache) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (!child) continue;
        if (cast<PageBreak>(child)) cache->AppendOffset(child->GetGlyphOffset());
        else child->SetupPageBreakOffsets(cache);
    }
}

void BaseChildObject1::SetupColumnBreakOffsets(OffsetCache* cache) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (!child) continue;
        if (cast<ColumnBreak>(child)) cache->AppendOffset(child->GetGlyphOffset());
        else child->SetupColumnBreakOffsets(cache);
    }
}

}  // namespace tsr
