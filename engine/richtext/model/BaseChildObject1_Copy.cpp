// Copies of nodes, the stand-ins that undo of formatting keeps, the walks that take and restore
// those snapshots over a range, and the base of the writing of inserted nodes into the kept file
// structures.
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/DocumentPosition.h"

namespace tsr {

Ref<BaseChildObject1> BaseChildObject1::copy(const CopyParams* params) {
    Ref<BaseChildObject1> target = copyObject();
    if (target) Copy_(target.get(), params);
    return target;
}

Ref<BaseChildObject1> BaseChildObject1::copyObject() { return make<BaseChildObject1>(); }

void BaseChildObject1::Copy_(BaseChildObject1* target, const CopyParams* params) {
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

Ref<BaseChildObject1> BaseChildObject1::newPlaceholderImpl() { return copyObject(); }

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

void BaseChildObject1::CopyCharacterStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list) {
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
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
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = GetObjectEx(i);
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

}  // namespace tsr
