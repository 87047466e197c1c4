// Copies of nodes, the stand-ins that undo of formatting keeps, the walks that take and restore
// those snapshots over a range, and the base of the writing of inserted nodes into the kept file
// structures.
#include <algorithm>

#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/foundation/UndoAction.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/foundation/Log.h"

namespace tsr {

Ref<BaseChildObject1> BaseChildObject1::copy(const CopyParams* params) {
    Ref<BaseChildObject1> target = copyObject();
    if (target) Copy_(target.get(), params);
    return target;
}

// Only the concrete kinds know what they are.
Ref<BaseChildObject1> BaseChildObject1::copyObject() { return nullptr; }

void BaseChildObject1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    // The caches are copied as they stand, once they stand where the node is now.
    catchUpWithParentIndex();
    target->parent = parent;
    target->m_ulParentObjectNumber = m_ulParentObjectNumber;
    const bool freshGlyph = params && params->m_bSetupGlyphOffsets;
    const bool freshDOC = params && params->m_bSetupDOCOffsets;
    target->m_bGlyphOffsetLoaded = freshGlyph || m_bGlyphOffsetLoaded;
    target->m_ulGlyphOffset = freshGlyph ? GetGlyphOffset() : m_ulGlyphOffset;
    target->m_bGlyphLengthLoaded = freshGlyph || m_bGlyphLengthLoaded;
    target->m_ulGlyphLength = freshGlyph ? GetGlyphLength() : m_ulGlyphLength;
    target->m_bDOCOffsetLoaded = freshDOC || m_bDOCOffsetLoaded;
    target->m_cpDOCOffset = freshDOC ? GetDOCOffset() : m_cpDOCOffset;
    target->m_bDOCLengthLoaded = freshDOC || m_bDOCLengthLoaded;
    target->m_cpDOCLength = freshDOC ? GetDOCLength() : m_cpDOCLength;
    target->m_ulOriginalObjectNumber = m_ulObjectNumber;
    target->m_b3RTL = m_b3RTL;
    if (params && !params->m_bCopySubObjects) return;
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = childAtIndex(i);
        Ref<BaseChildObject1> childCopy = child ? child->copy(params) : nullptr;
        target->AddObject_(childCopy.get(), 0xFFFFFFFFu);
    }
}

Ref<BaseChildObject1> BaseChildObject1::newPlaceholderImpl() { return nullptr; }

Ref<BaseChildObject1> BaseChildObject1::newPlaceholder(bool withChildren) {
    Ref<BaseChildObject1> placeholder = newPlaceholderImpl();
    if (!placeholder) return nullptr;
    SetupPlaceholder(placeholder.get());
    if (!withChildren) return placeholder;
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = childAtIndex(i);
        Ref<BaseChildObject1> childPlaceholder = child ? child->newPlaceholder(true) : nullptr;
        placeholder->AddObject_(childPlaceholder.get(), 0xFFFFFFFFu);
    }
    return placeholder;
}

void BaseChildObject1::SetupPlaceholder(BaseChildObject1* placeholder) {
    placeholder->m_bPlaceholder = true;
    placeholder->m_ulOriginalObjectNumber = m_ulObjectNumber;
    placeholder->m_ulGlyphOffset = GetGlyphOffset();
    placeholder->m_bGlyphOffsetLoaded = true;
    placeholder->m_ulGlyphLength = GetGlyphLength();
    placeholder->m_bGlyphLengthLoaded = true;
    placeholder->m_cpDOCOffset = GetDOCOffset();
    placeholder->m_bDOCOffsetLoaded = true;
    placeholder->m_cpDOCLength = GetDOCLength();
    placeholder->m_bDOCLengthLoaded = true;
}

bool BaseChildObject1::InRange(DocumentPosition* start, DocumentPosition* end) {
    const uint32_t from = start ? start->GetGlyphOffset() : 0;
    const uint32_t to = end ? end->GetGlyphOffset() : 0xFFFFFFFFu;
    const uint32_t offset = GetGlyphOffset();
    const uint32_t length = GetGlyphLength();
    return offset < to && (offset + length > from || (length == 0 && offset == from));
}

uint32_t BaseChildObject1::firstChildReaching(DocumentPosition* start, uint32_t count) {
    if (!start || count < kIndexedChildCount) return 0;
    const uint32_t at = start->GetGlyphOffset();
    const ChildSpanIndex* spans = indexedChildGlyphSpans(count);
    const uint32_t base = GetGlyphOffset();
    if (at <= base) return 0;
    const uint32_t from = at - base;
    // The spans ascend; a child that ends before from is in no range that starts there.
    uint32_t lo = 0, hi = count;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (spans->at(mid).end < from) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

namespace {

// Whether the child is a package's hyperlink or simple field that the range cuts into: a deletion
// there takes the text from inside the link (the package keeps the link's text in the link), so
// its placeholder holds the part of the result inside the range, which undoing puts back there.
bool cutsIntoPackageLink(BaseChildObject1* child, bool cut) {
    auto* field = cut ? cast<Tsr_Field>(child) : nullptr;
    return field && field->GetFieldContent() && cast<DOCXFieldBase>(field->GetDOCXParagraphObject());
}

// Whether a child at offset and every one after it start at or after the range's end.
bool pastRange(BaseChildObject1* child, DocumentPosition* end) {
    return child && end && child->GetGlyphOffset() >= end->GetGlyphOffset();
}

}  // namespace

void BaseChildObject1::CopyCharacterStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list) {
    const uint32_t count = GetObjectCount();
    // Only the children that meet the range: a snapshot of one paragraph in a long container
    // would otherwise ask every other child of it whether it is in range.
    for (uint32_t i = firstChildReaching(start, count); i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (pastRange(child, end)) break;
        if (child && child->InRange(start, end)) child->CopyCharacterStyles(start, end, list);
    }
}

void BaseChildObject1::SetCharacterStyles(DocumentPosition* start, DocumentPosition* end, Array* list, uint32_t* index,
                                          uint32_t* offset) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!list || !index || *index >= list->count()) return;
        BaseChildObject1* child = GetObjectEx(i);
        if (child && child->InRange(start, end)) child->SetCharacterStyles(start, end, list, index, offset);
    }
}

void BaseChildObject1::CopyParagraphStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = firstChildReaching(start, count); i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
        if (pastRange(child, end)) break;
        if (child && child->InRange(start, end)) child->CopyParagraphStyles(start, end, list);
    }
}

void BaseChildObject1::SetParagraphStyles(DocumentPosition* start, DocumentPosition* end, Array* list, uint32_t* index,
                                          uint32_t* offset) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (!list || !index || *index >= list->count()) return;
        BaseChildObject1* child = GetObjectEx(i);
        if (child && child->InRange(start, end)) child->SetParagraphStyles(start, end, list, index, offset);
    }
}

void BaseChildObject1::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    if (position) {
        Ref<DocumentPosition> at = position->copy();
        at->m_uiTableLevel = GetTableLevel();
        const uint32_t count = GetObjectCount();
        for (uint32_t i = 0; i < count; ++i) {
            BaseChildObject1* child = GetObjectEx(i);
            if (!child) continue;
            child->LowLevelInsertObjectContent(at.get(), nullptr);
            at->m_lOffset += static_cast<int32_t>(child->GetGlyphLength());
        }
    }
    cookie.reset();
}

// --- range snapshots and their re-insertion

void BaseChildObject1::setContent(DocumentPosition* start, DocumentPosition* end, MutableArray* list,
                                  const CopyParams* params) {
    DoCopyContent(start, end, nullptr, list, params);
}

namespace {

// The snapshot of a field a deletion reaches, when fields are kept (CopyParams::m_bKeepFields).
Ref<BaseChildObject1> keptFieldSnapshot(Tsr_Field* field, DocumentPosition* start, DocumentPosition* end,
                                        const CopyParams* params) {
    Ref<BaseChildObject1> placeholder = field->newPlaceholder(false);
    FieldContent* result = field->GetFieldContent();
    Ref<BaseChildObject1> content = result ? result->newPlaceholder(false) : nullptr;
    if (!placeholder || !content) return placeholder;
    placeholder->objects = MutableArray::create();
    content->objects = MutableArray::create();
    content->SetParent(placeholder.get());
    placeholder->objects->addObject(content);
    const uint32_t s = start->GetGlyphOffset();
    const uint32_t e = end->GetGlyphOffset();
    for (uint32_t i = 0; i < result->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(result->BaseChildObject1::GetObject(i));
        if (!paragraph) continue;
        const uint32_t from = paragraph->GetGlyphOffset();
        const uint32_t to = from + paragraph->GetGlyphLength();
        if (to < s || from > e) continue;
        auto kept = make<FieldResultParagraphPlaceholder>();
        paragraph->SetupPlaceholder(kept.get());
        kept->objects = MutableArray::create();
        paragraph->DoCopyContent(start, end, kept.get(), kept->objects.get(), params);
        kept->SetParent(content.get());
        content->objects->addObject(std::move(kept));
    }
    return placeholder;
}

// The index of the live child a kept field's placeholder stands for, -1 for none: the object it
// was made from, by number, as a field or result paragraph the deletion emptied may share its
// offset with what follows. A field's result is no listed child of the field.
int32_t keptFieldChildIndexOf(BaseChildObject1* parent, BaseChildObject1* placeholder) {
    if (!cast<FieldPlaceholder>(placeholder) && !cast<FieldContent1Placeholder>(placeholder) &&
        !cast<FieldResultParagraphPlaceholder>(placeholder))
        return -1;
    for (uint32_t i = 0; i < parent->GetObjectCount(); ++i) {
        BaseChildObject1* child = parent->GetObjectEx(i);
        if (child && child->m_ulObjectNumber == placeholder->m_ulOriginalObjectNumber) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

void BaseChildObject1::DoCopyContent(DocumentPosition* start, DocumentPosition* end, BaseChildObject1* newParent,
                                     MutableArray* list, const CopyParams* params) {
    if (!start || !end || !list) return;
    // Children are taken by this walk, never by copy, so the filters reach every depth.
    CopyParams working = params ? params->copy() : CopyParams::init();
    working.m_bCopySubObjects = false;
    const uint32_t s = start->GetGlyphOffset();
    const uint32_t e = end->GetGlyphOffset();
    const uint32_t count = GetObjectCount();
    // The children that end before the start take no part: a long list is entered at the first
    // that reaches it, not summed from its start.
    const uint32_t first = firstChildReaching(start, count);
    uint32_t q = first ? glyphOffsetOfChildAt(first) : GetGlyphOffset();
    for (uint32_t i = first; i < count; ++i) {
        BaseChildObject1* c = GetObjectEx(i);
        const uint32_t l = c ? c->GetGlyphLength() : 1;
        const uint32_t r = q + l;
        if (q > e || (q == e && !(s == e && q == s))) break;
        const bool takesPart = r > s || (r == s && l == 0);
        if (!c || !takesPart) {
            q = r;
            continue;
        }
        Ref<BaseChildObject1> taken;
        // A kept field is what the deletion keeps: one it takes whole is copied whole below.
        if (auto* field = cast<Tsr_Field>(c); field && working.m_bKeepFields && !field->IsTakenWholeBy(s, e)) {
            if ((taken = keptFieldSnapshot(field, start, end, &working))) {
                taken->SetParent(newParent);
                list->addObject(std::move(taken));
            }
            q = r;
            continue;
        }
        if (q < s || r > e) {
            taken = c->newPlaceholder(false);
        } else if (auto* field = cast<Tsr_Field>(c); field && field->GoesWithAllOfItsText()) {
            // The deletion takes such a field whole: undone, it comes back whole, with its result.
            CopyParams whole = working.copy();
            whole.m_bCopySubObjects = true;
            taken = c->copy(&whole);
        } else if (auto* field = cast<Tsr_Field>(c)) {
            taken = field->CreateNonFieldObject();
        } else if (auto* hidden = cast<HiddenTextRun>(c); hidden && working.m_bConvertHiddenToActualText) {
            taken = hidden->CreateTextRun();
        } else if (cast<HiddenTextRun>(c) && working.m_bExcludeDeletedObjects) {
            q = r;
            continue;
        } else {
            taken = c->copy(&working);
        }
        if (taken) {
            taken->SetParent(newParent);
            if (c->objects || cutsIntoPackageLink(c, q < s || r > e)) {
                if (!taken->objects) taken->objects = MutableArray::create();
                c->DoCopyContent(start, end, taken.get(), taken->objects.get(), &working);
            }
            list->addObject(std::move(taken));
        }
        q = r;
    }
}

uint32_t BaseChildObject1::InsertContent(DocumentPosition* position, const Array* list, bool* lost) {
    const uint32_t after = DoInsertContent(position, list, lost);
    ClearCache();
    SetDirty(true, false);
    return after;
}

namespace {

// The paragraph break a re-inserted snapshot puts back between the two paragraphs it spanned:
// the paragraph keeps what lies before the position and its mark, a new paragraph after it takes
// the rest. Answers false when there is no paragraph to split there.
bool splitParagraphForReinsertion(BaseChildObject1* live, DocumentPosition* at) {
    auto* paragraph = cast<Paragraph1>(live);
    BaseChildObject1* container = paragraph ? paragraph->GetParent() : nullptr;
    if (!container) return false;
    Document1* document = paragraph->GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    Ref<Object> made = content ? content->LowLevelCreateParagraph(nullptr, at) : nullptr;
    if (content) content->SplitTextRun(at, 0);
    const uint32_t o = at->GetGlyphOffset();
    auto second = make<Paragraph1>(paragraph->GetHasEndMarker());
    const CopyParams ownPropertiesOnly = CopyParams::initWithFlags(false, false, false);
    paragraph->Copy_(second.get(), &ownPropertiesOnly);
    container->AddObject_(second.get(), static_cast<uint32_t>(paragraph->GetIndexInParent()) + 1);
    // Everything from the position on moves, in order, to the new paragraph.
    uint32_t index = 0;
    while (index < paragraph->BaseChildObject1::GetObjectCount()) {
        BaseChildObject1* child = paragraph->GetObjectEx(index);
        if (child && child->GetGlyphOffset() >= o) {
            paragraph->MoveObject(child, index, second.get(), 0xFFFFFFFFu);
        } else {
            ++index;
        }
    }
    paragraph->m_bHasEndMarker = true;
    second->DoClearCache();
    paragraph->DoClearCache();
    container->ContentLengthChanged(o, 1, false, false);
    Ref<DocumentPosition> after = at->copy();
    after->Move(1);
    if (content) content->LowLevelCreateParagraphFixup(second.get(), std::move(made), after.get(), o, false);
    return true;
}

}  // namespace

uint32_t BaseChildObject1::DoInsertContent(DocumentPosition* position, const Array* list, bool* lost) {
    if (!position || !list) return position ? position->GetGlyphOffset() : 0;
    Ref<DocumentPosition> q = position->copy();
    uint32_t t = position->GetGlyphOffset();
    int32_t k = -1;
    const uint32_t itemCount = list->count();
    for (uint32_t item = 0; item < itemCount; ++item) {
        auto* x = cast<BaseChildObject1>(list->objectAtIndex(item));
        if (!x) continue;
        if (!x->IsPlaceholder()) {
            Ref<BaseChildObject1> y = x->copy(nullptr);
            if (!y) continue;
            int32_t index = -1;
            Ref<Object> cookie;
            if (Ref<BaseChildObject1> replacing = x->m_pReplacedBy.lock()) {
                index = GetObjectIndex(replacing.get());
                if (index >= 0) {
                    cookie = replacing->GetLowLevelCookie();
                    replacing->DeleteObjectFromParent(false);
                }
                x->m_pReplacedBy = nullptr;
            }
            // Hidden runs of a tracked deletion have no glyphs, so the offset cannot tell among
            // them: an object coming back without a hidden run of its own (a note's reference,
            // which the deletion took outright) goes before the hidden run the next object of the
            // list replaces, where it was.
            for (uint32_t later = item + 1; index < 0 && later < itemCount; ++later) {
                auto* next = cast<BaseChildObject1>(list->objectAtIndex(later));
                if (!next || next->IsPlaceholder()) break;
                if (Ref<BaseChildObject1> hidden = next->m_pReplacedBy.lock()) index = GetObjectIndex(hidden.get());
            }
            if (index < 0) {
                BaseChildObject1* at = GetBaseChildObjectAtOffset_(t);
                index = at ? GetObjectIndex(at) : -1;
                // Text the snapshot holds before a kept field goes before it, also when the
                // deletion emptied the field, which then shares its offset with what follows it.
                auto* next = item + 1 < itemCount ? cast<BaseChildObject1>(list->objectAtIndex(item + 1)) : nullptr;
                const int32_t field = next ? keptFieldChildIndexOf(this, next) : -1;
                if (field >= 0 && (index < 0 || field < index)) index = field;
            }
            AddObject_(y.get(), static_cast<uint32_t>(index));
            y->UpdateObjectFromObject(x);
            ClearCache();
            const uint32_t l = y->GetGlyphLength();
            ContentLengthChanged(t, static_cast<int32_t>(l), false, false);
            y->LowLevelInsertObjectContent(q.get(), std::move(cookie));
            q->Move(static_cast<int32_t>(l));
            t += l;
            continue;
        }
        BaseChildObject1* live = nullptr;
        int32_t liveIndex = k == -1 ? keptFieldChildIndexOf(this, x) : -1;
        if (liveIndex >= 0) {
            live = GetObjectEx(static_cast<uint32_t>(liveIndex));
        } else {
            live = k == -1 ? GetBaseChildObjectAtOffsetEx(x->GetGlyphOffset(), nullptr, true)
                           : GetObjectEx(static_cast<uint32_t>(k));
            liveIndex = live ? GetObjectIndex(live) : -1;
        }
        if (liveIndex < 0) {
            // What the placeholder stood for is gone: its content has nowhere to go, and the
            // caller must not believe it was put back.
            Log("rich text: no node for placeholder of object %u; its content is not put back",
                x->m_ulOriginalObjectNumber);
            if (lost) *lost = true;
            continue;
        }
        k = liveIndex + 1;
        if (x->objects) {
            t = live->DoInsertContent(q.get(), x->objects.get(), lost);
            q->Move(static_cast<int32_t>(t - q->GetGlyphOffset()));
        }
        if (cast<Paragraph1Placeholder>(x) && item + 1 < itemCount && splitParagraphForReinsertion(live, q.get())) {
            q->Move(1);
            t += 1;
        }
    }
    return t;
}

// --- object numbers across copies and undo

void BaseChildObject1::UpdateObjectFromObject(BaseChildObject1* source) { DoUpdateObjectFromObject(source); }

void BaseChildObject1::DoUpdateObjectFromObject(BaseChildObject1* source) {
    if (!source) return;
    if (source->m_ulOriginalObjectNumber != 0) {
        Document1* document = GetDocument();
        if (OfficeUndoManager* manager = document ? document->GetUndoManager() : nullptr)
            manager->UpdateObjectNumber(source->m_ulOriginalObjectNumber, m_ulObjectNumber, this);
    }
    const uint32_t count = std::min(GetObjectCount(), source->GetObjectCount());
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* mine = GetObjectEx(i);
        BaseChildObject1* theirs = source->GetObjectEx(i);
        if (mine && theirs) mine->DoUpdateObjectFromObject(theirs);
    }
}

void BaseChildObject1::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* node) {
    Document1* document = GetDocument();
    BaseChildObject1* root = document ? static_cast<BaseChildObject1*>(document->GetDocumentContent()) : this;
    if (root) root->DoUpdateObjectNumber(oldNumber, newNumber, node);
}

void BaseChildObject1::DoUpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* node) {
    if (m_ulParentObjectNumber == oldNumber && node != this) SetParent(node);
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = childAtIndex(i)) child->DoUpdateObjectNumber(oldNumber, newNumber, node);
    }
}

void BaseChildObject1::UpdateLinkFromObject(BaseChildObject1* source, UndoAction* receiver) {
    DoUpdateLinkFromObject(source, receiver);
}

void BaseChildObject1::DoUpdateLinkFromObject(BaseChildObject1* source, UndoAction* receiver) {
    if (!source || !receiver) return;
    receiver->UpdateObjectNumber(source->m_ulObjectNumber, m_ulObjectNumber, this);
    const uint32_t count = source->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* mine = GetObject(i);
        BaseChildObject1* theirs = source->GetObjectEx(i);
        if (mine && theirs) mine->DoUpdateLinkFromObject(theirs, receiver);
    }
}

BaseChildObject1* BaseChildObject1::FindObjectWithOriginalObjectNumber(uint32_t number) {
    if (m_ulOriginalObjectNumber == number) return this;
    const uint32_t count = childCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = childAtIndex(i);
        if (BaseChildObject1* found = child ? child->FindObjectWithOriginalObjectNumber(number) : nullptr) return found;
    }
    return nullptr;
}

}  // namespace tsr
