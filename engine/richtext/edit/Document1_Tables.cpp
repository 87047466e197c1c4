// The table entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/undo/DocTableUndoActions.h"

namespace tsr {

namespace {

// A DOC row definition holds at most this many cells.
constexpr uint32_t kMaxDOCTableColumns = 63;

bool tableSizeFitsDocument(const Document1* document, uint32_t columns, uint32_t rows) {
    if (columns == 0 || rows == 0) return false;
    if (document->m_pDOCDocument && columns > kMaxDOCTableColumns) return false;
    // The file counts a table's characters, one per cell and one per row end, in 32 bits.
    return uint64_t(rows) * (uint64_t(columns) + 1) <= 0xFFFFFFFFull;
}

}  // namespace

Table1* Document1::CreateTable(DocumentPosition* position, uint32_t columns, uint32_t rows) {
    Table1* table = nullptr;
    RunEditProtocol(
        [&] {
            return position && tableSizeFitsDocument(this, columns, rows) &&
                   position->GetDocumentObject(position->GetTableLevel()) != nullptr;
        },
        nullptr, [&] { return Ref<UndoAction>(make<DocCreateTableUndoAction>(this, position, columns, rows).get()); },
        [&] {
            m_pDocumentContent->SplitTextRun(position, -1);
            table = m_pDocumentContent->DoCreateTable(position, columns, rows);
            if (table) table->SetColumnWidthsWhenLayingOut(true);
        });
    return table;
}

void Document1::DeleteTable(Table1* table) {
    RunEditProtocol([&] { return table && table->GetParent() && table->GetDocument() == this; }, u"Delete Table",
                    [] { return Ref<UndoAction>(); },
                    [&] { m_pDocumentContent->InternalDeleteTableAndContents(table); });
}

}  // namespace tsr
