#include "engine/formats/doc/DOCReaderWriter.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Table1.h"

namespace tsr::DOCReaderWriter {

namespace {

// A first row from -108 to 8414 twips is the default row of a table laid out by content: its
// boundaries say nothing about the columns.
constexpr int16_t kDefaultRowLeft = -108;
constexpr int16_t kDefaultRowRight = 8414;

// The cell boundaries of the row definition at the end mark of the row starting at *start (empty
// without one); moves *start on to the next row's start, kNoTableOffset when the story ends first.
// Each kind of scan asks one cursor over the paragraph runs for every row, as the CPs climb.
std::vector<int16_t> rowDefinitionBoundaries(DOCDocument* document, uint32_t* start, uint32_t level,
                                             DocParagraphRunCursor* rowRuns, DocParagraphRunCursor* cellRuns) {
    const uint32_t rowStart = *start;
    if (rowStart == DOCDocument::kNoTableOffset) return {};
    uint32_t rowEndMark = 0;
    const uint32_t cells = DocScanTableRow(document, rowStart, level, rowRuns, &rowEndMark);
    *start = rowEndMark == DOCDocument::kNoTableOffset ? rowEndMark : rowEndMark + 1;
    // A nested row's cells end with paragraph marks, not cell marks, which the count of cells
    // would go on past: its definition is at the row's own end mark, found by the scan.
    const uint32_t end = level <= 1 ? DocFindColStartOffset(document, rowStart, cells, cellRuns) : rowEndMark;
    if (end == DOCDocument::kNoTableOffset) return {};
    const PAPX* run = cellRuns->Find(end);
    const SPRM* sprm = run ? run->FindSPRM(sprmTDefTable) : nullptr;
    if (!sprm) return {};
    struct FreeRowDefinitionBytes {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<uint8_t, FreeRowDefinitionBytes> bytes(sprm->GetData());
    TDefTableOperand definition;
    if (!definition.Read(bytes.get(), sprm->m_usParamSize)) return {};
    return definition.m_pXASs;
}

void setupColumnsFromFirstRow(Table1* table, double tableWidth) {
    TableRow1* row = table->GetRowCount() != 0 ? table->GetRow(0) : nullptr;
    for (uint32_t c = 0; row && c < row->GetObjectCount() && c < Table1::kMaxGridColumns; ++c) {
        const TableCell1* cell = row->GetCellAt(c);
        if (!cell) continue;
        const double inches = !cell->GetWidthSpecified()     ? 1.0
                              : cell->GetWidthIsPercentage() ? cell->GetWidthPercentage() * tableWidth
                                                             : cell->GetWidth();
        table->SetColumnWidth_(c, twipsFromInches16(inches));
    }
}

}  // namespace

void SetupNamedStyles(DOCDocument* document, Document1* model) {
    DocumentContent* content = model ? model->GetDocumentContent() : nullptr;
    if (!document || !content) return;
    std::vector<NamedStyle*> made;
    for (const Ref<Object>& object : document->m_pSTDs->objects()) {
        auto* definition = cast<DOC_STD>(object.get());
        if (!definition) continue;
        Ref<NamedStyle> named = make<NamedStyle>(model);
        named->m_pSTD = definition;
        if (definition->m_psName) named->m_psName = String::create(definition->m_psName->u16());
        made.push_back(named.get());
        content->m_namedStyles->addObject(std::move(named));
    }
    for (NamedStyle* named : made) DocHelper1::SetupNamedStyle(document, model, named);
}

void SetupTable(Table1* table, double tableWidth) {
    Document1* model = table ? table->GetDocument() : nullptr;
    DOCDocument* document = model ? model->m_pDOCDocument.get() : nullptr;
    if (!document) return;
    // A row's cells stand where the file's program laid them out, and LibreOffice keeps fixed
    // widths where they reach past the margins (an edge a margin left of the text and a width of
    // the column and both margins, as the usual row has): shrunk to the column, the cells' lines
    // would break sooner than theirs.
    table->m_bFixedLayout = true;
    const uint32_t tableCp = table->GetDOCOffset();
    const uint32_t level = table->GetTableLevel();
    const uint32_t rows = table->GetRowCount();
    std::vector<std::vector<int16_t>> definitions(rows);
    std::vector<int16_t> grid;
    grid.reserve(10);
    // Boundaries are 16-bit: one flag each says whether the grid holds it already.
    std::vector<bool> present(0x10000, false);
    bool usable = true;
    // The walk to the table's first run is the long part in a long document: the two scans share it.
    DocParagraphRunCursor rowRuns(document);
    rowRuns.Find(tableCp);
    DocParagraphRunCursor cellRuns = rowRuns;
    uint32_t rowStart = tableCp;
    for (uint32_t r = 0; r < rows && usable; ++r) {
        definitions[r] = rowDefinitionBoundaries(document, &rowStart, level, &rowRuns, &cellRuns);
        const std::vector<int16_t>& bounds = definitions[r];
        if (bounds.empty()) continue;
        if (bounds.front() == kDefaultRowLeft && bounds.back() == kDefaultRowRight) {
            usable = false;
            break;
        }
        for (size_t i = 0; i < bounds.size(); ++i) {
            // A cell of no width cannot be a column of the grid.
            if (i != 0 && bounds[i] == bounds[i - 1]) {
                usable = false;
                break;
            }
            if (present[uint16_t(bounds[i])]) continue;
            present[uint16_t(bounds[i])] = true;
            grid.push_back(bounds[i]);
        }
        // A grid wider than the model's tables can hold comes from a damaged or hostile file; the
        // first row's cells stand in for it, as for any grid that cannot be used.
        if (grid.size() > size_t(Table1::kMaxGridColumns) + 1) usable = false;
    }
    if (!usable || grid.empty()) {
        setupColumnsFromFirstRow(table, tableWidth);
        return;
    }
    std::sort(grid.begin(), grid.end());
    for (size_t k = 0; k + 1 < grid.size(); ++k) table->SetColumnWidth_(uint32_t(k), grid[k + 1] - grid[k]);
    for (uint32_t r = 0; r < rows; ++r) {
        const std::vector<int16_t>& bounds = definitions[r];
        TableRow1* row = table->GetRow(r);
        if (bounds.empty() || !row) continue;
        size_t p = 0;
        for (uint32_t c = 0; c + 1 < bounds.size() && c < row->GetObjectCount(); ++c) {
            size_t span = 1;
            while (p + span < grid.size() && grid[p + span] != bounds[c + 1]) ++span;
            if (span >= 2) row->GetCellAt(c)->SetColSpan_(uint32_t(span));
            p += span;
        }
        row->SyncFirstCols();
    }
}

}  // namespace tsr::DOCReaderWriter
