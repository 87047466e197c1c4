// The tree's side of review: collecting the tracked changes of a range, leaf by leaf, and
// accepting or rejecting every change of a subtree.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

void BaseChildObject1::DoGetTrackChangesInRange(MutableArray* array, DocumentRange* range) {
    if (!array || !range || !range->GetEnd()) return;
    const uint32_t end = range->GetEnd()->GetGlyphOffset();
    const uint32_t start = range->GetStart() ? range->GetStart()->GetGlyphOffset() : 0;
    // The first child that does not end before the range, found by halves: the children's
    // offsets rise in order, and a look-up near the end of a long text should not walk all of it.
    // A long list halves its span index, which asks no child for its offset (each such question
    // brings the child level with edits made before it).
    const uint32_t count = GetObjectCount();
    const bool indexed = count >= kIndexedChildCount && range->GetStart();
    uint32_t first = indexed ? firstChildReaching(range->GetStart(), count) : 0, last = indexed ? first : count;
    while (first < last) {
        const uint32_t middle = first + (last - first) / 2;
        BaseChildObject1* child = GetObject(middle);
        if (!child) {
            first = 0;
            break;
        }
        if (child->GetGlyphOffset() + child->GetGlyphLength() < start) first = middle + 1;
        else last = middle;
    }
    BaseChildObject1* firstChild = first < GetObjectCount() ? GetObject(first) : nullptr;
    uint32_t running = firstChild ? firstChild->GetGlyphOffset() : GetGlyphOffset();
    if (!firstChild) first = 0;
    for (uint32_t i = first; i < GetObjectCount() && running < end; ++i) {
        BaseChildObject1* child = GetObject(i);
        if (!child) continue;
        const uint32_t length = child->GetGlyphLength();
        // A child that ends before the range holds none of its changes; one that ends where the
        // range starts may still hold deleted text there.
        if (running + length >= start) child->DoGetTrackChangesInRange(array, range);
        running += length;
    }
}

void BaseChildObject1::DoAcceptRejectAllChanges(Document1* document, bool accept) {
    for (uint32_t i = GetObjectCount(); i-- > 0;) {
        if (i >= GetObjectCount()) continue;
        Ref<BaseChildObject1> child(GetObject(i));
        if (child) child->DoAcceptRejectAllChanges(document, accept);
    }
}

Ref<TrackChangeObject> ParagraphObject::newTrackChangeObject(Document1* document) {
    if (m_pTrackDeleteInfo_ && cast<HiddenTextRun>(this))
        return make<TrackChangeObject>(document, true, m_pTrackDeleteInfo_.get(), this);
    if (m_pTrackInsertInfo) return make<TrackChangeObject>(document, false, m_pTrackInsertInfo.get(), this);
    return nullptr;
}

void ParagraphObject::DoGetTrackChangesInRange(MutableArray* array, DocumentRange* range) {
    BaseChildObject1::DoGetTrackChangesInRange(array, range);
    if (!array || !range || !InRange(range->GetStart(), range->GetEnd())) return;
    if (Ref<TrackChangeObject> change = newTrackChangeObject(GetDocument())) array->addObject(change);
}

void ParagraphObject::DoAcceptRejectAllChanges(Document1* document, bool accept) {
    Ref<TrackChangeObject> change = newTrackChangeObject(document);
    if (!change) return;
    if (accept) {
        change->AcceptChange();
        return;
    }
    Ref<BaseChildObject1> parent(GetParent());
    const int32_t index = GetIndexInParent();
    change->RejectChange();
    // Deleted text that another author had inserted comes back as that insertion, which rejecting
    // every change rejects too, as the package does with the same text.
    if (!change->IsDelete() || !parent || index < 0 || uint32_t(index) >= parent->GetObjectCount()) return;
    auto* restored = cast<ParagraphObject>(parent->GetObject(uint32_t(index)));
    if (restored && restored != this && restored->m_pTrackInsertInfo && !restored->m_pTrackDeleteInfo_)
        restored->DoAcceptRejectAllChanges(document, false);
}

void DocumentContent::GetTrackChangesInRange(MutableArray* array, DocumentRange* range) {
    if (!array || !Tsr_TrackChangeInfo::AnyStampAlive()) return;
    auto collected = MutableArray::create();
    DoGetTrackChangesInRange(collected.get(), range);
    TrackChangeObject* previous = nullptr;
    TrackChangeObject* joinInto = nullptr;
    for (const Ref<Object>& object : collected->objects()) {
        auto* change = cast<TrackChangeObject>(object.get());
        if (!change) continue;
        const bool touches = previous && previous->GetGlyphAfterOffset() == change->GetGlyphOffset() &&
                             previous->IsDelete() == change->IsDelete() &&
                             previous->GetAuthorIndex() == change->GetAuthorIndex();
        if (touches && joinInto) {
            joinInto->AddParagraphObjects(change);
        } else {
            array->addObject(object);
            joinInto = change;
        }
        previous = change;
    }
    collected->removeAllObjects();
}

bool DocumentContent::DoAnyTrackChanges(BaseChildObject1* object) {
    if (!object) return false;
    if (auto* leaf = cast<ParagraphObject>(object)) return leaf->m_pTrackInsertInfo || leaf->m_pTrackDeleteInfo_;
    for (uint32_t i = 0; i < object->GetObjectCount(); ++i) {
        if (DoAnyTrackChanges(object->GetObject(i))) return true;
    }
    return false;
}

}  // namespace tsr
