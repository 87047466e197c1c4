// The section, column and break entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/undo/DocSectionUndoActions.h"

namespace tsr {

namespace {

// Larger requests are cut down to this, not refused.
constexpr uint32_t kMaxSectionColumns = 12;

// A section mark ends a paragraph of the body: inside a table it would land in a cell. Before a
// body table is still the body.
bool sectionBreakPlaceIsBody(DocumentPosition* position) {
    // The level test turns away positions inside a table; the test of the object below handles the
    // place where a table begins.
    if (!position || position->GetTableLevel() != 0 || !position->GetSection()) return false;
    BaseChildObject1* object = position->GetDocumentObject(0);
    if (!object) return false;
    // An object other than a table is accepted at once. With a table, only its very start counts
    // as body: for a table at glyph 120, position 120 passes and 121 does not.
    return !cast<Table1>(object) || object->GetGlyphOffset() == position->GetGlyphOffset();
}

}  // namespace

void Document1::SetSectionColumns(DocumentPosition* start, DocumentPosition* end, uint32_t columns) {
    // Brought into range before the protocol, so that the record and the change hold the same
    // number: 0 becomes 1, 5 stays 5, 40 becomes 12.
    const uint32_t count = columns == 0 ? 1 : std::min(columns, kMaxSectionColumns);
    RunEditProtocol(
        [&] { return start && end; }, nullptr,
        [&] { return Ref<UndoAction>(make<DocSetSectionColumnsUndoAction>(this, start, end, count).get()); },
        [&] { m_pDocumentContent->DoSetSectionColumns(start, end, count); });
}

// The type is handed on as it comes; only the place is checked.
void Document1::AddSectionBreak(DocumentPosition* position, int32_t type) {
    RunEditProtocol([&] { return sectionBreakPlaceIsBody(position); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocAddSectionBreakUndoAction>(this, position, type).get()); },
                    [&] { m_pDocumentContent->DoAddSectionBreak(position, type); });
}

void Document1::DeleteSectionBreak(DocumentPosition* position) {
    RunEditProtocol(
        [&] {
            // A section with no next one is the last, and its end has no break to take away. The
            // position must also stand exactly at the section's end, so a call from the middle of
            // a section registers no record and changes nothing.
            Section1* section = position ? position->GetSection() : nullptr;
            return section && section->GetNextSection() && position->IsAtEndOfSection();
        },
        nullptr, [&] { return Ref<UndoAction>(make<DocDeleteSectionBreakUndoAction>(this, position).get()); },
        [&] { m_pDocumentContent->DoDeleteSectionBreak(position); });
}

void Document1::AddPageBreak(DocumentPosition* position) {
    RunEditProtocol([&] { return position && position->GetParagraph(); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocAddPageBreakUndoAction>(this, position).get()); },
                    [&] {
                        // The break adds one glyph at the position. The cached place is dropped
                        // first, then the position steps over the break, so that typing goes on
                        // behind it.
                        m_pDocumentContent->DoAddPageBreak(position);
                        position->ClearCache();
                        position->Move(1);
                    });
}

// Runs the same steps as a page break, with its own record and content operation.
void Document1::AddColumnBreak(DocumentPosition* position) {
    RunEditProtocol([&] { return position && position->GetParagraph(); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocAddColumnBreakUndoAction>(this, position).get()); },
                    [&] {
                        m_pDocumentContent->DoAddColumnBreak(position);
                        position->ClearCache();
                        position->Move(1);
                    });
}

}  // namespace tsr
