// The right-to-left edit of a node and its writing into the kept file structures.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/undo/DocSetRTLUndoAction.h"

namespace tsr {

void BaseChildObject1::SetRTL(bool flag) {
    // The earlier setting is kept and put back on the last line, so an early return added in
    // between would have to restore it too.
    const bool previous = SetInternalCallsAllowed(true);
    // An inherited setting always counts as a change, even when it already resolves to flag.
    if (m_b3RTL != (flag ? 1 : 0)) {
        Document1* document = GetDocument();
        if (document) {
            // Built and registered before DoSetRTL runs, while m_b3RTL still differs from flag. A
            // node with no document is changed all the same, just without an undo step.
            auto action = make<DocSetRTLUndoAction>(document, this, flag);
            document->RegisterUndoAction_(action.get());
        }
        DoSetRTL(flag);
    }
    SetInternalCallsAllowed(previous);
}

// Writes the node first, then its children depth first, so a paragraph's own setting reaches the
// file structures before that of its runs.
void BaseChildObject1::LowLevelSetRTL(bool flag) {
    LowLevelSetRTLOfNode(flag);
    const uint32_t count = GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = GetObjectEx(i)) child->LowLevelSetRTL(flag);
    }
}

// A DOC document takes precedence and ends the call even when no branch matches, so a text run
// writes nothing there; only the DOCX half handles runs.
void BaseChildObject1::LowLevelSetRTLOfNode(bool flag) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (cast<Section1>(this)) {
            doc->SetSectionRTL(GetDOCOffset(), GetDOCLength(), flag);
        } else if (uint32_t cp = 0; cast<Paragraph1>(this) && docFileCpOfNode(this, &cp)) {
            doc->SetParagraphRTL(cp, GetDOCLength(), flag);
        } else if (auto* table = cast<Table1>(this); table && docFileCpOfNode(this, &cp)) {
            doc->SetTableRTL(cp, table->GetTableLevel(), table->GetRowCount(), flag);
        }
        return;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return;
    const int32_t value = flag ? 1 : 0;
    if (auto* section = cast<Section1>(this)) {
        // The section's properties ride on its first paragraph's DOCX paragraph.
        const uint32_t count = section->GetObjectCount();
        // Children other than paragraphs are passed over; a section without a direct paragraph
        // child writes nothing.
        for (uint32_t i = 0; i < count; ++i) {
            if (auto* paragraph = cast<Paragraph1>(section->GetObjectEx(i))) {
                docx->SetSectionRTL(paragraph->GetDOCXDocumentObject(), value);
                break;
            }
        }
    } else if (auto* paragraph = cast<Paragraph1>(this)) {
        docx->SetParagraphRTL(paragraph->GetDOCXDocumentObject(), value);
    } else if (auto* table = cast<Table1>(this)) {
        docx->SetTableRTL(cast<DOCXTable>(table->GetDOCXDocumentObject()), value);
    } else if (auto* run = cast<TextRun>(this)) {
        if (auto* owner = cast<Paragraph1>(run->parent.get())) {
            // The range counts from the paragraph's start: a run at glyph 105 of length 4, in a
            // paragraph at 100, gives 5 to 9.
            const uint32_t start = run->GetGlyphOffset() - owner->GetGlyphOffset();
            docx->SetParagraphTextRTL(owner->GetDOCXDocumentObject(), start, start + run->GetGlyphLength(), flag);
        }
    }
}

}  // namespace tsr
