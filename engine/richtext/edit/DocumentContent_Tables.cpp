// Creating and deleting whole tables. Each edit writes the kept file first, while offsets and
// links still describe the unchanged model, then changes the model, then links the new model
// objects to what the file step made.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/ItemPlacement.h"
#include "engine/richtext/edit/SectionEndHandOn.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/undo/DocTableUndoActions.h"

namespace tsr {

namespace {

// The model's starting width of every column of a new table, until its first layout.
constexpr int32_t kNewTableColumnTwips = 2310;

// The paragraph or table that holds the position at its own table level.
BaseChildObject1* tableCreationHost(DocumentPosition* position) {
    return position ? position->GetDocumentObject(position->GetTableLevel()) : nullptr;
}

// Whether a new table goes before the host (the position is at its start) rather than after a
// split or the host's end.
bool tableGoesBeforeHost(BaseChildObject1* host, uint32_t glyphOffset) {
    return !cast<Paragraph1>(host) || host->GetGlyphOffset() == glyphOffset;
}

// The cell's content up to its final paragraph mark, deleted as any content is, with undo records
// that put it back when the table's own record has re-created the emptied table.
void emptyCellOfTableBeingDeleted(DocumentContent* content, TableCell1* cell) {
    const uint32_t length = cell->GetGlyphLength();
    if (length <= 1) return;
    Ref<DocumentPosition> start = cell->newStartPosition();
    Ref<DocumentPosition> end = cell->newOffsetPosition(length - 1);
    content->DeleteSectionContent(start.get(), end.get());
}

}  // namespace

Table1* DocumentContent::DoCreateTable(DocumentPosition* position, uint32_t columns, uint32_t rows) {
    if (!position || columns == 0 || rows == 0 || !tableCreationHost(position)) return nullptr;
    placeBeforeEnclosingField(position);
    Ref<Object> docxTable = LowLevelCreateTable(nullptr, position, columns, rows);
    Paragraph1* after = nullptr;
    Table1* table = HighLevelCreateTable(position, columns, rows, &after);
    if (!table) return nullptr;
    LowLevelCreateTableFixup(table, std::move(docxTable), after);
    SetDirty(true, true);
    return table;
}

Table1* DocumentContent::HighLevelCreateTable(DocumentPosition* position, uint32_t columns, uint32_t rows,
                                              Paragraph1** paragraphAfter) {
    if (paragraphAfter) *paragraphAfter = nullptr;
    BaseChildObject1* host = tableCreationHost(position);
    auto* container = host ? cast<DocumentObjectContainer1>(host->GetParent()) : nullptr;
    if (!container) return nullptr;
    const uint32_t g = position->GetGlyphOffset();
    auto index = static_cast<uint32_t>(host->GetIndexInParent());
    uint32_t extra = 0;
    Paragraph1* after = nullptr;
    // A table made at an offset inside a table goes before that table: what changed starts there,
    // so the older table's offsets move too.
    uint32_t changedAt = host->GetGlyphOffset();
    if (!tableGoesBeforeHost(host, g)) {
        changedAt = g;
        auto* paragraph = cast<Paragraph1>(host);
        ++index;
        extra = 1;
        const uint32_t textEnd =
            paragraph->GetGlyphOffset() + paragraph->GetGlyphLength() - (paragraph->GetHasEndMarker() ? 1 : 0);
        if (g >= textEnd) {
            // The paragraph after the table ends with the paragraph's old mark, in the kept file too:
            // it keeps the paragraph's formatting, as the second half of a split does.
            after = container->NewParagraph(index);
            const bool marked = after->m_bHasEndMarker;
            const CopyParams params = CopyParams::initWithFlags(false, false, false);
            paragraph->Copy_(after, &params);
            after->m_bHasEndMarker = marked;
            after->DoClearCache();
        } else {
            after = paragraph->Split(g, position->GetAfterParagraphObject());
        }
    }
    Table1* table = container->NewTable(index);
    for (uint32_t r = 0; r < rows; ++r) {
        TableRow1* row = table->NewRow(0xFFFFFFFFu);
        for (uint32_t c = 0; c < columns; ++c) row->NewCell(0xFFFFFFFFu);
    }
    for (uint32_t c = 0; c < columns; ++c) table->SetColumnWidth_(c, kNewTableColumnTwips);
    const uint32_t length = table->GetGlyphLength();
    container->ContentLengthChanged(changedAt, static_cast<int32_t>(length + extra), false, false);
    position->ClearCache();
    position->Move(static_cast<int32_t>(length + extra));
    if (paragraphAfter) *paragraphAfter = after;
    return table;
}

Ref<Object> DocumentContent::LowLevelCreateTable(BaseChildObject1* placed, DocumentPosition* position, uint32_t columns,
                                                 uint32_t rows) {
    Document1* document = GetDocument();
    if (!document || !position) return nullptr;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        if (!docFileTakesObjectAt(this, position)) return nullptr;
        uint32_t cp = position->GetDOCOffset();
        if (!position->IsAtStartOfParagraph() && cast<Paragraph1>(tableCreationHost(position))) {
            doc->InsertMainDocumentText(String::create(std::u16string_view(u"\r")).get(), cp, true);
            ++cp;
        }
        doc->InsertTable(cp, position->GetTableLevel() + 1, columns, rows);
        return nullptr;
    }
    DOCXDocument* docx = document->GetDOCXDocument();
    if (!docx) return nullptr;
    Ref<DocumentPosition> at =
        placed ? position->NewDocumentPosition(int32_t(placed->GetGlyphLength()), -1) : position->copy();
    auto* target = cast<DocumentObject1>(tableCreationHost(at.get()));
    if (!target) return nullptr;
    // Right after a field whose result runs over package paragraphs, the model's paragraph is
    // linked to the field's first package paragraph: the table follows the one the field ends in,
    // as the mark of Return does.
    if (auto* paragraph = cast<Paragraph1>(target)) {
        if (DOCXParagraph* ending = paragraph->GetDOCXParagraphOfFieldEndingAt(at->GetGlyphOffset()))
            return Ref<Object>(docx->InsertTable(ending, ending->GetGlyphLength(), columns, rows));
    }
    const uint32_t offset = at->GetGlyphOffset() - target->GetGlyphOffset();
    // The model cuts a paragraph as for a mark, but at the text's end it keeps all its deleted
    // text before the table, where a new empty paragraph follows.
    auto* paragraph = cast<Paragraph1>(target);
    DOCXParagraphObject* kept =
        paragraph ? paragraph->GetDOCXObjectKeptBeforeCut(at->GetGlyphOffset(), at->GetAfterParagraphObject(), true)
                  : nullptr;
    return Ref<Object>(docx->InsertTable(target->GetDOCXDocumentObject(), offset, columns, rows, kept));
}

void DocumentContent::LowLevelCreateTableFixup(Table1* table, Ref<Object> docxTable, Paragraph1* paragraphAfter) {
    Document1* document = GetDocument();
    auto* made = cast<DOCXTable>(docxTable.get());
    if (!table || !made || !document || document->m_pDOCDocument || !document->GetDOCXDocument()) return;
    table->SetDOCXDocumentObject(made);
    const uint32_t rowCount = std::min(made->GetRowCount(), table->GetRowCount());
    for (uint32_t k = 0; k < rowCount; ++k) {
        auto* row = cast<TableRow1>(table->GetObjectEx(k));
        DOCXTableRow* docxRow = made->GetRow(k);
        if (!row || !docxRow) continue;
        row->m_pDOCXRow_ = docxRow;
        const uint32_t cellCount = std::min(docxRow->GetCellCount(), row->GetObjectCount());
        for (uint32_t c = 0; c < cellCount; ++c) {
            auto* cell = cast<TableCell1>(row->GetObjectEx(c));
            DOCXTableCell* docxCell = docxRow->GetCell(c);
            if (!cell || !docxCell) continue;
            cell->SetDOCXDocumentObjectContainer(docxCell);
            auto* paragraph = cast<Paragraph1>(cell->GetObjectEx(0));
            if (paragraph && docxCell->GetDocumentObjectCount() != 0)
                paragraph->SetDOCXDocumentObject(docxCell->GetDocumentObject(0));
        }
    }
    DOCXDocumentObjectContainer* container = made->GetDocumentObjectContainer();
    if (paragraphAfter && container) {
        const int32_t index = container->FindDocumentObject(made);
        if (index >= 0) {
            if (DOCXDocumentObject* next = container->GetDocumentObject(static_cast<uint32_t>(index) + 1)) {
                // The package cut the paragraph the table went into; its first half is before the table.
                if (index > 0)
                    handSectionEndToSecondHalf(this, container->GetDocumentObject(static_cast<uint32_t>(index) - 1),
                                               next);
                paragraphAfter->SetDOCXDocumentObject(next);
            }
        }
    }
}

void DocumentContent::InternalDeleteTableAndContents(Table1* table) {
    if (!table || !table->GetParent()) return;
    {
        const TableGoingWholeScope going(table);
        for (uint32_t r = table->GetObjectCount(); r > 0; --r) {
            BaseChildObject1* row = table->GetObjectEx(r - 1);
            if (!row) continue;
            for (uint32_t c = row->GetObjectCount(); c > 0; --c) {
                if (auto* cell = cast<TableCell1>(row->GetObjectEx(c - 1))) emptyCellOfTableBeingDeleted(this, cell);
            }
        }
    }
    Document1* document = GetDocument();
    if (document && document->GetUndoEnabled()) {
        document->RegisterUndoAction_(make<DocDeleteTableUndoAction>(document, table).get());
    }
    DoDeleteTable(table);
}

void DocumentContent::DoDeleteTable(Table1* table) {
    if (!table || !table->GetParent()) return;
    Ref<Table1> held(table);
    LowLevelDeleteTable(table);
    HighLevelDeleteTable(table);
    SetDirty(true, true);
}

void DocumentContent::HighLevelDeleteTable(Table1* table) {
    table->DeleteObjectFromParent(true);
    ClearCache();
}

void DocumentContent::LowLevelDeleteTable(Table1* table) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        doc->DeleteTable(table->GetDOCOffset(), table->GetTableLevel(), table->GetRowCount());
        return;
    }
    if (DOCXDocument* docx = document->GetDOCXDocument())
        docx->DeleteTable(cast<DOCXTable>(table->GetDOCXDocumentObject()));
}

}  // namespace tsr
