// The character- and named-style entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/undo/DocSetParagraphStyleUndoAction.h"

namespace tsr {

// The cuts come before the protocol, which is why this method opens its own internal-calls scope
// around them; the protocol's scope then nests inside it. The cuts have no undo record of their
// own and are made even while undo is off.
void Document1::SetTextStyle(DocumentPosition* start, DocumentPosition* end, CharacterStyle* style) {
    InternalCallsScope internalCalls(this);
    // Cut first, so that the record's snapshot holds one placeholder for each run of the range.
    m_pDocumentContent->SplitTextRun(start, 0);
    m_pDocumentContent->SplitTextRun(end, 0);
    RunEditProtocol(
        start, end, [] { return true; }, nullptr,
        [&] { return Ref<UndoAction>(make<DocSetTextStyleUndoAction>(this, start, end, style)); },
        [&] { m_pDocumentContent->DoSetTextStyle(start, end, style, false); });
}

// No range means no edit; the range's own two positions are handed on.
void Document1::SetTextStyle(DocumentRange* range, CharacterStyle* style) {
    if (range) SetTextStyle(range->GetStart(), range->GetEnd(), style);
}

void Document1::SetRunNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* characterStyle) {
    // A style of another kind is turned away before the runs are cut, so the call leaves no trace.
    // No style at all is let through, as it takes the runs out of their character style.
    if (characterStyle && characterStyle->m_eKind != NamedStyle::kCharacterKind) return;
    InternalCallsScope internalCalls(this);
    // Cut ahead of the record, as in SetTextStyle, so that the record and the change meet the same
    // runs.
    m_pDocumentContent->SplitTextRun(start, 0);
    m_pDocumentContent->SplitTextRun(end, 0);
    RunEditProtocol(
        start, end, [] { return true; }, nullptr,
        [&] { return Ref<UndoAction>(make<DocSetRunNamedStyleUndoAction>(this, start, end, characterStyle)); },
        [&] { m_pDocumentContent->DoSetRunNamedStyle(start, end, characterStyle); });
}

// No runs are cut here, since the style goes to whole paragraphs and a range ending inside a run
// needs no boundary there.
void Document1::SetNamedStyle(DocumentPosition* start, DocumentPosition* end, NamedStyle* namedStyle) {
    RunEditProtocol(
        start, end, [] { return true; }, nullptr,
        [&] { return Ref<UndoAction>(make<DocSetNamedStyleUndoAction>(this, start, end, namedStyle)); },
        [&] {
            m_pDocumentContent->DoSetNamedStyle(start, end, namedStyle);
            // Part of the change itself, so the content is already marked when the watchers are
            // told at the end of the protocol.
            m_pDocumentContent->SetDirty(true, false);
        });
}

void Document1::SetNamedStyle(DocumentRange* range, NamedStyle* namedStyle) {
    if (range) SetNamedStyle(range->GetStart(), range->GetEnd(), namedStyle);
}

}  // namespace tsr
