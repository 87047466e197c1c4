#pragma once
// The base of every undo record of the rich-text model: an undo record that knows its document.
#include "engine/foundation/UndoAction.h"

namespace tsr {

class Document1;

class DocUndoAction : public UndoAction {
public:
    // titleKey: a key of the application's text table; the record's description is its text.
    DocUndoAction(Document1* document, const char16_t* titleKey);
    ~DocUndoAction() override;

    // None once the document is gone: the document owns its undo manager and so its records.
    Document1* GetDocument() const { return m_pDocument.get(); }

private:
    WeakRef<Document1> m_pDocument;
};

}  // namespace tsr
