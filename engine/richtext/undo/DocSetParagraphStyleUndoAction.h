#pragma once
// Undo of a paragraph-style edit over a range: set up before the edit, it keeps a snapshot of the
// own styles of the paragraphs in the range (one placeholder each); undo restores them, redo
// applies the edit's partial style again.
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/Array.h"

namespace tsr {

class DocumentPosition;
class ParagraphStyle1;

class DocSetParagraphStyleUndoAction : public DocUndoAction {
public:
    // Keeps the positions as offsets in the document's main text and a copy of the style.
    DocSetParagraphStyleUndoAction(Document1* document, DocumentPosition* start, DocumentPosition* end,
                                   const ParagraphStyle1* style);
    ~DocSetParagraphStyleUndoAction() override;

    void DoSetup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    const Array* GetSnapshot() const { return m_pStyles.get(); }

private:
    Ref<DocumentPosition> m_pStart;
    Ref<DocumentPosition> m_pEnd;
    Ref<ParagraphStyle1> m_pStyle;
    Ref<MutableArray> m_pStyles;
};

}  // namespace tsr
