// The footnote and endnote entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/undo/DocAddNoteUndoAction.h"

namespace tsr {

namespace {

// Both kinds run the same protocol; only the record and the content's operation differ.
template <class Record>
FootEndNote* addNoteThroughEditProtocol(Document1* document, DocumentPosition* position, const String* text,
                                        bool endnote) {
    // Stays none when the check refuses, which is how the caller learns that nothing was added.
    FootEndNote* note = nullptr;
    // The tests run from left to right: the position and the text are known to be there before
    // either is used. An empty text is refused like none, so no mark without a note text gets in.
    document->RunEditProtocol([&] { return position && text && !text->empty() && position->GetParagraph(); }, nullptr,
                              [&] { return Ref<UndoAction>(make<Record>(document, position, text).get()); },
                              [&] {
                                  DocumentContent* content = document->GetDocumentContent();
                                  note = endnote ? content->DoAddEndnote(position, text)
                                                 : content->DoAddFootnote(position, text);
                                  // The note's mark has shifted the text behind the position, so
                                  // the cached place is dropped before moving. The move of 1
                                  // passes the mark, and is left out when no note was made.
                                  position->ClearCache();
                                  if (note) position->Move(1);
                              });
    return note;
}

}  // namespace

FootEndNote* Document1::AddFootnote(DocumentPosition* position, const String* text) {
    return addNoteThroughEditProtocol<DocAddFootnoteUndoAction>(this, position, text, false);
}

FootEndNote* Document1::AddEndnote(DocumentPosition* position, const String* text) {
    return addNoteThroughEditProtocol<DocAddEndnoteUndoAction>(this, position, text, true);
}

}  // namespace tsr
