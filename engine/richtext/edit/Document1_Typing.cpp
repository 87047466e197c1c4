// The typing entry point of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/InsertTextHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/undo/DocInsertTextUndoAction.h"

namespace tsr {

void Document1::InsertText(DocumentPosition* position, const String* text) {
    Ref<DocInsertTextUndoAction> record;
    RunEditProtocol(
        position, position, [&] { return m_pDocumentContent->ValidateInsertTextArguments(position, text); },
        u"Insert Text",
        [&] {
            record = make<DocInsertTextUndoAction>(this, position, text);
            return Ref<UndoAction>(record.get());
        },
        [&] {
            auto helper = make<InsertTextHelper>();
            m_pDocumentContent->DoInsertText(position, text, helper.get());
            if (record) record->SetInsertTextHelper(helper.get());
        });
}

}  // namespace tsr
