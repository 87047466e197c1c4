#pragma once
// Undo of adding a footnote or an endnote: the place and the text. Undo takes the reference mark
// away with its note; redo puts a note with the same text there again.
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocumentPosition;

class DocAddNoteUndoAction : public DocUndoAction {
public:
    DocAddNoteUndoAction(Document1* document, const char16_t* titleKey, DocumentPosition* position, const String* text);
    ~DocAddNoteUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    Ref<String> m_psText;

protected:
    bool m_bCutsRun = false;
};

class DocAddFootnoteUndoAction : public DocAddNoteUndoAction {
public:
    DocAddFootnoteUndoAction(Document1* document, DocumentPosition* position, const String* text);
    // The empty range before the new mark is selected.
    bool DoApplyRedo(DocUndoCookie* cookie) override;
};

class DocAddEndnoteUndoAction : public DocAddNoteUndoAction {
public:
    DocAddEndnoteUndoAction(Document1* document, DocumentPosition* position, const String* text);
    // The new mark is selected.
    bool DoApplyRedo(DocUndoCookie* cookie) override;
};

}  // namespace tsr
