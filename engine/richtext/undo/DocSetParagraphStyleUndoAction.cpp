#include "engine/richtext/undo/DocSetParagraphStyleUndoAction.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ParagraphStyle1.h"

namespace tsr {

DocSetParagraphStyleUndoAction::DocSetParagraphStyleUndoAction(Document1* document, DocumentPosition* start,
                                                               DocumentPosition* end, const ParagraphStyle1* style)
    : DocUndoAction(document, u"Set Paragraph Style"), m_pStyles(MutableArray::create()) {
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // The nodes the positions start from may be gone when the record is used: offsets in the
    // main text stay valid as long as the records after this one are undone first.
    if (content && start) m_pStart = content->newOffsetPosition(start->GetGlyphOffset());
    if (content && end) m_pEnd = content->newOffsetPosition(end->GetGlyphOffset());
    if (style) {
        m_pStyle = cast<ParagraphStyle1>(style->copy());
        if (m_pStyle) m_pStyle->SetOwner_(nullptr);
    }
}

DocSetParagraphStyleUndoAction::~DocSetParagraphStyleUndoAction() = default;

void DocSetParagraphStyleUndoAction::DoSetup() {
    Document1* document = GetDocument();
    if (!document || !m_pStart || !m_pEnd) return;
    m_pStyles->removeAllObjects();
    document->GetDocumentContent()->CopyParagraphStyles(m_pStart.get(), m_pEnd.get(), m_pStyles.get());
}

bool DocSetParagraphStyleUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !m_pStart || !m_pEnd) return false;
    uint32_t index = 0, offset = 0;
    document->GetDocumentContent()->SetParagraphStyles(m_pStart.get(), m_pEnd.get(), m_pStyles.get(), &index, &offset);
    return true;
}

bool DocSetParagraphStyleUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !m_pStart || !m_pEnd) return false;
    document->GetDocumentContent()->DoSetParagraphStyle(m_pStart.get(), m_pEnd.get(), m_pStyle.get(), false);
    return true;
}

}  // namespace tsr
