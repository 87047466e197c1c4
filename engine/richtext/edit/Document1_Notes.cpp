// The footnote and endnote entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/undo/DocAddNoteUndoAction.h"

namespace tsr {

FootEndNote* Document1::AddFootnote(DocumentPosition* position, const String* text) {
    FootEndNote* note = nullptr;
    RunEditProtocol([&] { return position && text && !text->empty() && position->GetParagraph(); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocAddFootnoteUndoAction>(this, position, text).get()); },
                    [&] {
                        note = m_pDocumentContent->DoAddFootnote(position, text);
                        position->ClearCache();
                        if (note) position->Move(1);
                    });
    return note;
}

FootEndNote* Document1::AddEndnote(DocumentPosition* position, const String* text) {
    FootEndNote* note = nullptr;
    RunEditProtocol([&] { return position && text && !text->empty() && position->GetParagraph(); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocAddEndnoteUndoAction>(this, position, text).get()); },
                    [&] {
                        note = m_pDocumentContent->DoAddEndnote(position, text);
                        position->ClearCache();
                        if (note) position->Move(1);
                    });
    return note;
}

}  // namespace tsr
