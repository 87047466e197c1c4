#include "app/wordprocessor/view/CoreTextPosition.h"

#include <algorithm>

#include "engine/richtext/model/BaseChildObject1.h"

namespace tsr {

CoreTextPosition::CoreTextPosition(const DocumentPosition* position) : m_position(position->copy()) {}

void CoreTextPosition::fromDocumentPosition(const DocumentPosition* position) {
    if (position) m_position->setContent(position);
}

void CoreTextPosition::fromCoreTextPosition(const CoreTextPosition* other) {
    if (other) fromDocumentPosition(other->GetDocumentPosition().get());
}

Ref<DocumentPosition> CoreTextPosition::GetDocumentPosition() const {
    Ref<DocumentPosition> copy = m_position->copy();
    BaseChildObject1* top = copy->GetTopLevelParent();
    // An edit elsewhere may have shortened the text since this place was taken.
    if (top && copy->GetGlyphOffset() > top->GetGlyphLength()) copy->MoveToEnd();
    return copy;
}

uint32_t CoreTextPosition::glyphOffset() const { return GetDocumentPosition()->GetGlyphOffset(); }

bool CoreTextPosition::isSameAs(const CoreTextPosition* other) const {
    return other && GetDocumentPosition()->Compare(other->GetDocumentPosition().get()) == 0;
}

CoreTextRange::CoreTextRange(const DocumentRange* range)
    : m_start(make<CoreTextPosition>(range->GetStart())), m_end(make<CoreTextPosition>(range->GetEnd())) {}

CoreTextRange::CoreTextRange(const DocumentPosition* start, const DocumentPosition* end)
    : m_start(make<CoreTextPosition>(start)), m_end(make<CoreTextPosition>(end)) {}

bool CoreTextRange::isEmpty() const { return m_start && m_start->isSameAs(m_end.get()); }

Ref<DocumentRange> CoreTextRange::GetDocumentRange() const {
    if (!m_start || !m_end) return nullptr;
    Ref<DocumentPosition> start = m_start->GetDocumentPosition();
    Ref<DocumentPosition> end = m_end->GetDocumentPosition();
    // Offsets are counted on the top-level container, so a place made on an inner object is
    // rebased first rather than having its object's own offset counted twice.
    start->StartRelativeToTopLevelParent();
    const uint32_t from = start->GetGlyphOffset();
    const uint32_t to = end->GetGlyphOffset();
    return DocumentRange::initWithOffsets(start->m_start.get(), std::min(from, to), std::max(from, to));
}

}  // namespace tsr
