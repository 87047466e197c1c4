#pragma once
// Undo of typing: registered before the insertion, it keeps where the text went (relative to the
// top-level container) and the text itself, marks included. Undo removes the text outright,
// whatever the tracking state; redo types it again under the document's tracking state and
// follows the runs the redo made in every other kept record.
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocumentPosition;
class InsertTextHelper;

class DocInsertTextUndoAction : public DocUndoAction {
public:
    DocInsertTextUndoAction(Document1* document, DocumentPosition* position, const String* text);
    ~DocInsertTextUndoAction() override;

    // The runs of the insertion this record undoes; the entry point hands them over.
    void SetInsertTextHelper(InsertTextHelper* helper);
    InsertTextHelper* GetInsertTextHelper() const { return m_pInsertTextHelper.get(); }

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    // Runs of the same index that were made anew are renumbered in every kept record; with
    // another count nothing is paired.
    void UpdateTextRuns(InsertTextHelper* newHelper, InsertTextHelper* oldHelper);
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    Ref<String> m_psText;
    Ref<InsertTextHelper> m_pInsertTextHelper;

private:
    // The text went into the middle of a run: taking it out joins the run's two parts again.
    bool m_bCutsRun = false;
};

}  // namespace tsr
