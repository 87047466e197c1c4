// Tables of the kept DOC file exist only as marks in the main story and the paragraph runs of
// those marks: a row is its cell marks and a row-end mark whose run carries the row's definition.
// Rows and cells are found again by scanning from the table's start on every call; a scan asks
// the paragraph runs of its marks of a cursor, as its CPs climb.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/DocParagraphRunFinder.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/SPRM.h"

namespace tsr {

namespace {

// At depth 1 this mark ends both cells and rows. Nested rows use the paragraph mark for both, so
// there the text alone can't tell a cell's end from an ordinary paragraph's; only the mark's run
// can.
constexpr uint16_t kTablesCellMark = 7;
constexpr uint16_t kTablesParagraphMark = 13;
constexpr uint32_t kTablesWidthTwips = 3;
constexpr uint32_t kTablesWidthAuto = 1;
// White with an alpha of 0, in the 0xRRGGBBAA order SetCellBackgroundColor takes. It is compared
// as a whole, so another colour with alpha 0 is still stored as a colour.
constexpr uint32_t kTablesNoFill = 0xFFFFFF00;
constexpr uint32_t kTablesAutoColor = 0xFF000000;

uint16_t tablesMarkOf(uint32_t depth) { return depth >= 2 ? kTablesParagraphMark : kTablesCellMark; }

// A null run, a missing property and a stored 0 all give false, so scans can pass on what the
// cursor finds unchecked.
bool tablesFlag(const PX* run, uint16_t opCode) {
    uint8_t value = 0;
    return run && DocHelper::GetPropertyByte(run, opCode, &value) && value != 0;
}

// A run that names no depth counts as depth 1. The run must not be null here; tablesIsRowEndOf
// asks only after tablesFlag has turned null away.
uint32_t tablesDepthOf(const PX* run) {
    uint32_t depth = 1;
    if (!DocHelper::GetPropertyDWORD(run, sprmPItap, &depth)) return 1;
    return depth;
}

// The depth must match as well as the flag: rows at depth 2 and 3 end with the same flag, and a
// scan at depth 2 must not stop at the end of a depth 3 row.
bool tablesIsRowEndOf(const PX* run, uint32_t depth) {
    return tablesFlag(run, depth >= 2 ? sprmPFInnerTtp : sprmPFTtp) && tablesDepthOf(run) == depth;
}

// Scans never leave the main story, nor run past the text held.
uint32_t tablesStoryEnd(DOCDocument* document) {
    return std::min(document->GetMainDocumentSize(), document->m_cpFullTextLength);
}

// Counts the row's cells and finds its row-end mark; false when the story ends first.
bool tablesScanRow(DOCDocument* document, uint32_t rowStart, uint32_t depth, uint32_t* cells) {
    DocParagraphRunCursor runs(document);
    uint32_t rowEndMark = 0;
    *cells = DocScanTableRow(document, rowStart, depth, &runs, &rowEndMark);
    // Even when this is false, *cells holds the marks counted up to the story's end.
    return rowEndMark != DOCDocument::kNoTableOffset;
}

// The row-end mark's run of a row that exists, with the row's start and cell count.
PAPX* tablesRowEndRun(DOCDocument* document, uint32_t table, uint32_t depth, uint32_t row, uint32_t* rowStart,
                      uint32_t* cells) {
    *rowStart = document->FindRowStartOffset(table, depth, row);
    if (*rowStart == DOCDocument::kNoTableOffset || !tablesScanRow(document, *rowStart, depth, cells)) return nullptr;
    // Going past as many cell marks as the row has cells lands on the row-end mark. With cell
    // marks at 104, 109 and 112 and the row end at 113, cells is 3 and the result is 113.
    const uint32_t rowEnd = document->FindColStartOffset(*rowStart, *cells);
    if (rowEnd == DOCDocument::kNoTableOffset) return nullptr;
    return document->GetPAPXAtOffset(rowEnd, nullptr, nullptr);
}

// For callers that set a property over a one-character CP range rather than on the run itself.
uint32_t tablesRowEndCP(DOCDocument* document, uint32_t table, uint32_t depth, uint32_t row) {
    uint32_t rowStart = 0;
    uint32_t cells = 0;
    if (!tablesRowEndRun(document, table, depth, row, &rowStart, &cells)) return DOCDocument::kNoTableOffset;
    return document->FindColStartOffset(rowStart, cells);
}

int16_t tablesClampTwips(int32_t value) { return int16_t(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX)); }

// False both for a run without a definition and for one whose bytes don't parse. The bytes from
// GetData belong to the caller and are freed before returning.
bool tablesReadDefinition(const PX* run, TDefTableOperand* operand) {
    const SPRM* sprm = run ? run->FindSPRM(sprmTDefTable) : nullptr;
    if (!sprm) return false;
    uint8_t* bytes = sprm->GetData();
    const bool read = operand->Read(bytes, sprm->m_usParamSize);
    std::free(bytes);
    return read;
}

// If the operand can't be written, the run keeps the definition it had.
void tablesWriteDefinition(PX* run, const TDefTableOperand& operand) {
    std::vector<uint8_t> bytes(operand.GetLength());
    if (!operand.Write(bytes.data())) return;
    DocHelper::SetPropertyData(run, sprmTDefTable, bytes.data(), uint16_t(bytes.size()));
}

// A cell with no preferred width of its own, used to fill up definitions that have fewer columns
// than the row has cells.
Ref<TC80> tablesAutoCell() {
    Ref<TC80> cell = make<TC80>();
    cell->pTcgrf->ftsWidth = int32_t(kTablesWidthAuto);
    cell->wWidth = 0;
    return cell;
}

}  // namespace

// Row n starts one past the nth row-end mark of this depth. With row ends at 113 and 127, row 1
// starts at 114 and row 2 at 128, which for a table of two rows is the CP just past it;
// DeleteTable and InsertTableRow rely on that. Row 0 is the given CP, returned without looking at
// the text.
uint32_t DOCDocument::FindRowStartOffset(uint32_t table, uint32_t depth, uint32_t row) {
    if (row == 0) return table;
    const uint32_t end = tablesStoryEnd(this);
    const uint16_t mark = tablesMarkOf(depth);
    DocParagraphRunCursor runs(this);
    uint32_t counted = 0;
    for (uint32_t cp = table; cp < end; ++cp) {
        // The character is tested first, so the cursor is asked only about marks that could end a
        // row.
        if (GetTextChar(cp) != mark) continue;
        const PX* run = runs.Find(cp);
        if (!tablesIsRowEndOf(run, depth)) continue;
        if (++counted == row) return cp + 1;
    }
    return kNoTableOffset;
}

// Whether the row end was found is not reported: without one, the result is the count up to the
// story's end.
uint32_t DOCDocument::GetTableRowColumnCount(uint32_t rowStart, uint32_t depth) {
    uint32_t cells = 0;
    tablesScanRow(this, rowStart, depth, &cells);
    return cells;
}

// Counts cell marks of the body's tables only, so in a nested row it finds the enclosing row's
// cells instead.
uint32_t DOCDocument::FindColStartOffset(uint32_t rowStart, uint32_t column) {
    DocParagraphRunCursor runs(this);
    return DocFindColStartOffset(this, rowStart, column, &runs);
}

// Column n starts one past the nth cell mark. A column beyond the row stops just after its row-end
// mark rather than running on into the next row: with cell marks at 104, 109 and 112 and the row
// end at 113, column 1 gives 105, column 3 gives 113 and column 7 gives 114.
uint32_t DocFindColStartOffset(DOCDocument* document, uint32_t rowStart, uint32_t column, DocParagraphRunCursor* runs) {
    if (column == 0) return rowStart;
    const uint32_t end = tablesStoryEnd(document);
    uint32_t counted = 0;
    for (uint32_t cp = rowStart; cp < end; ++cp) {
        if (document->GetTextChar(cp) != kTablesCellMark) continue;
        if (++counted == column) return cp + 1;
        if (tablesFlag(runs->Find(cp), sprmPFTtp)) return cp + 1;
    }
    return DOCDocument::kNoTableOffset;
}

uint32_t DocScanTableRow(DOCDocument* document, uint32_t rowStart, uint32_t depth, DocParagraphRunCursor* runs,
                         uint32_t* rowEndMark) {
    const uint32_t end = tablesStoryEnd(document);
    const uint16_t mark = tablesMarkOf(depth);
    uint32_t count = 0;
    for (uint32_t cp = rowStart; cp < end; ++cp) {
        if (document->GetTextChar(cp) != mark) continue;
        const PX* run = runs->Find(cp);
        // Tested before counting, since the row end is the same character as a cell mark and would
        // otherwise be counted as one more cell.
        if (tablesIsRowEndOf(run, depth)) {
            *rowEndMark = cp;
            return count;
        }
        // In a nested row the mark may simply end a paragraph inside a cell, so it counts only if
        // its run says that it ends a cell.
        if (depth <= 1 || tablesFlag(run, sprmPFInnerTableCell)) ++count;
    }
    *rowEndMark = DOCDocument::kNoTableOffset;
    return count;
}

uint32_t DOCDocument::GetInsertTableCharCount(uint32_t /*depth*/, uint32_t columns, uint32_t rows,
                                              bool leadingParagraphMark) {
    // Each row takes one mark per cell and one for its end: 2 rows of 3 columns make 8, or 9 with
    // the leading mark. The sum is made in 64 bits and held at the 32-bit maximum, so that
    // DoInsertTable's limit refuses a huge table instead of seeing a small wrapped count.
    const uint64_t count = uint64_t(rows) * (uint64_t(columns) + 1) + (leadingParagraphMark ? 1 : 0);
    return count > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(count);
}

// The length must equal GetInsertTableCharCount's result, because DoInsertTable passes that count
// along with this text's data. Row ends look like cell marks here; the runs set up afterwards make
// the difference.
std::u16string DOCDocument::CreateTableText(uint32_t depth, uint32_t columns, uint32_t rows,
                                            bool leadingParagraphMark) {
    std::u16string text;
    if (leadingParagraphMark) text.push_back(char16_t(kTablesParagraphMark));
    text.append(size_t(rows) * (size_t(columns) + 1), char16_t(tablesMarkOf(depth)));
    return text;
}

void DOCDocument::InsertTable(uint32_t cp, uint32_t level, uint32_t cellCount, uint32_t rowCount) {
    DoInsertTable(cp, level, cellCount, rowCount, false);
}

void DOCDocument::DoInsertTable(uint32_t cp, uint32_t depth, uint32_t columns, uint32_t rows,
                                bool leadingParagraphMark) {
    // A row holds at most the 63 cells a row definition can; the text stays far from 32 bits.
    constexpr uint32_t kMostColumns = 63;
    constexpr uint32_t kMostInsertedMarks = 1u << 24;
    if (columns == 0 || rows == 0 || columns > kMostColumns) return;
    const uint32_t count = GetInsertTableCharCount(depth, columns, rows, leadingParagraphMark);
    if (count > kMostInsertedMarks) return;
    // A CP past the main story is moved to its end, so the table is never put beyond it.
    cp = std::min(cp, GetMainDocumentSize());
    const std::u16string text = CreateTableText(depth, columns, rows, leadingParagraphMark);
    InsertTextIntoTextBuffer(text.data(), count, false, cp);
    InsertedMainDocumentContent(cp, count, 12);
    // Comes last because it looks up and splits runs by the CPs of the new marks, which must
    // already be part of the document.
    SetupInsertedTableParagraphProperties(cp, count, depth, columns, rows, leadingParagraphMark, false);
}

// Gives each inserted mark a run of its own, as scans tell cells from row ends by the runs. With
// cellsOnly no row end is expected among the marks, which is how InsertTableCell adds to an
// existing row.
void DOCDocument::SetupInsertedTableParagraphProperties(uint32_t cp, uint32_t count, uint32_t depth, uint32_t columns,
                                                        uint32_t rows, bool leadingParagraphMark, bool cellsOnly) {
    PLC* paragraphs = m_pPAPXFKPs_.get();
    const uint32_t b = m_bUnicodeText ? 2 : 1;
    // Makes the run that holds a CP start exactly there and returns it. Pages are split by byte
    // offset, so the CP is scaled by the character size: CP 10 is 20 bytes into Unicode text and
    // 10 into 8-bit text.
    auto runStartingAt = [&](uint32_t at) -> PX* {
        uint32_t pageIndex = 0;
        uint32_t runIndex = 0;
        if (!GetPAPXAtOffset(at, &pageIndex, &runIndex)) return nullptr;
        return SplitFKPAndPX(paragraphs, pageIndex, runIndex, GetTextStart() + at * b);
    };
    // The text after the table is split off first. Otherwise it could share the last mark's run
    // and lose its own properties when that run is emptied below.
    if (uint64_t(cp) + count < m_cpFullTextLength) runStartingAt(cp + count);
    // A leading paragraph mark is stepped over and gets no table properties.
    uint32_t p = leadingParagraphMark ? 1 : 0;
    for (uint32_t row = 0; row < rows; ++row) {
        for (uint32_t column = 0; column < columns; ++column, ++p) {
            PX* run = runStartingAt(cp + p);
            if (!run) continue;
            // Properties of the paragraph the table was inserted into must not stay on the cell
            // mark.
            run->m_pSPRMs->removeAllObjects();
            DocHelper::SetPropertyByte(run, sprmPFInTable, 1);
            DocHelper::SetPropertyDWORD(run, sprmPItap, depth);
            if (depth >= 2) DocHelper::SetPropertyByte(run, sprmPFInnerTableCell, 1);
        }
        if (cellsOnly) continue;
        if (PX* run = runStartingAt(cp + p)) {
            run->m_pSPRMs->removeAllObjects();
            DocHelper::SetupRowEndParagraphProperties1(run, int32_t(depth), columns);
        }
        ++p;
    }
}

// The start of row rowCount is the end of the table. If the story holds fewer row ends than that,
// nothing is deleted.
void DOCDocument::DeleteTable(uint32_t cp, uint32_t level, uint32_t rowCount) {
    const uint32_t end = FindRowStartOffset(cp, level, rowCount);
    if (rowCount == 0 || end == kNoTableOffset || end <= cp) return;
    DeleteMainDocumentText(cp, end - cp);
}

// The range reaches to the next row's start, so the row's own end mark goes with its cells.
void DOCDocument::DeleteTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex) {
    const uint32_t start = FindRowStartOffset(cp, level, rowIndex);
    const uint32_t end = FindRowStartOffset(cp, level, rowIndex + 1);
    if (start == kNoTableOffset || end == kNoTableOffset || end <= start) return;
    DeleteMainDocumentText(start, end - start);
}

void DOCDocument::InsertTableRow(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellCount) {
    // An index equal to the number of rows gives the CP after the last row, so the new row is
    // appended.
    const uint32_t at = FindRowStartOffset(cp, level, rowIndex);
    if (at == kNoTableOffset) return;
    DoInsertTable(at, level, cellCount, 1, false);
    // The boundaries come from the row above, or for a new first row from the old first one, which
    // is row 1 by now.
    CopyRowCellBoundaries(cp, level, rowIndex == 0 ? 1 : rowIndex - 1, rowIndex);
}

void DOCDocument::CopyRowCellBoundaries(uint32_t table, uint32_t depth, uint32_t sourceRow, uint32_t destinationRow) {
    uint32_t rowStart = 0;
    uint32_t cells = 0;
    PAPX* source = tablesRowEndRun(this, table, depth, sourceRow, &rowStart, &cells);
    PAPX* destination = tablesRowEndRun(this, table, depth, destinationRow, &rowStart, &cells);
    TDefTableOperand from;
    TDefTableOperand to;
    if (!tablesReadDefinition(source, &from) || !tablesReadDefinition(destination, &to)) return;
    // A definition of n columns has n + 1 boundaries, so they can be exchanged only between rows
    // of equal column counts. The destination's cell descriptions stay as they are.
    if (from.m_usColumns != to.m_usColumns) return;
    to.m_pXASs = from.m_pXASs;
    tablesWriteDefinition(destination, to);
}

void DOCDocument::InsertTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex) {
    uint32_t rowStart = 0;
    uint32_t cells = 0;
    // An index equal to the cell count is allowed: the new mark then goes right before the row-end
    // mark and makes a last cell.
    if (!tablesRowEndRun(this, cp, level, rowIndex, &rowStart, &cells) || cellIndex > cells) return;
    const uint32_t at = FindColStartOffset(rowStart, cellIndex);
    if (at == kNoTableOffset) return;
    const char16_t mark = char16_t(tablesMarkOf(level));
    InsertTextIntoTextBuffer(&mark, 1, false, at);
    InsertedMainDocumentContent(at, 1, 12);
    SetupInsertedTableParagraphProperties(at, 1, level, 1, 1, false, true);
    // Looked up again, since the insertion moved the row end; the fresh count already includes the
    // new cell.
    if (PAPX* rowEnd = tablesRowEndRun(this, cp, level, rowIndex, &rowStart, &cells))
        DocHelper::SetupRowEndParagraphProperties1(rowEnd, int32_t(level), cells);
}

void DOCDocument::DeleteTableCell(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex) {
    uint32_t rowStart = 0;
    uint32_t cells = 0;
    PAPX* rowEnd = tablesRowEndRun(this, cp, level, rowIndex, &rowStart, &cells);
    if (!rowEnd || cellIndex >= cells) return;
    const uint32_t start = FindColStartOffset(rowStart, cellIndex);
    const uint32_t end = FindColStartOffset(rowStart, cellIndex + 1);
    if (start == kNoTableOffset || end == kNoTableOffset || end <= start) return;
    // Done before the text is deleted, while rowEnd is still the run just looked up. The cell's
    // mark is still in the text, hence the count less one.
    DocHelper::SetupRowEndParagraphProperties1(rowEnd, int32_t(level), cells - 1);
    DeleteMainDocumentText(start, end - start);
}

void DOCDocument::SetRowHeight(uint32_t cp, uint32_t level, uint32_t rowIndex, int16_t twips) {
    const uint32_t rowEnd = tablesRowEndCP(this, cp, level, rowIndex);
    // Negative heights, which mean exact ones in the DOC format, keep their bits: -300 is stored
    // as 65236.
    if (rowEnd != kNoTableOffset) SetParagraphPropertyWORD(rowEnd, 1, sprmTDyaRowHeight, uint16_t(twips));
}

void DOCDocument::SetCellWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex, uint8_t widthType,
                               int16_t width) {
    DoSetCellWidth(cp, level, rowIndex, cellIndex, widthType, width, false);
}

// Moves only the boundaries; the preferred width stored in the cell's description stays.
void DOCDocument::SetCellDisplayedWidth(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                        int16_t twips) {
    DoSetCellWidth(cp, level, rowIndex, cellIndex, kTablesWidthTwips, twips, true);
}

// A row definition holds a width twice: as the distance between two boundaries and as the cell's
// preferred width with its unit. Twips change the boundaries, and unless displayedOnly is set the
// preferred width is changed too; other units change only the latter.
void DOCDocument::DoSetCellWidth(uint32_t table, uint32_t depth, uint32_t row, uint32_t column, uint32_t widthUnit,
                                 int16_t width, bool displayedOnly) {
    uint32_t rowStart = 0;
    uint32_t cells = 0;
    PAPX* rowEnd = tablesRowEndRun(this, table, depth, row, &rowStart, &cells);
    if (!rowEnd) return;
    TDefTableOperand definition;
    if (tablesReadDefinition(rowEnd, &definition)) {
        if (column < definition.m_usColumns && widthUnit == kTablesWidthTwips) {
            // Every boundary right of the cell moves by the same amount, so later cells shift but
            // keep their widths. With boundaries 0, 2000 and 5000, setting column 0 to 2500 gives
            // a delta of 500 and boundaries 0, 2500 and 5500.
            const int32_t delta = int32_t(width) - (definition.m_pXASs[column + 1] - definition.m_pXASs[column]);
            // Boundaries past 16 bits stop at its edge rather than wrap to the other side.
            for (uint32_t i = column + 1; delta != 0 && i <= definition.m_usColumns; ++i)
                definition.m_pXASs[i] = tablesClampTwips(definition.m_pXASs[i] + delta);
        }
    } else {
        // Starts from a single boundary at 0 and no columns, so the filling loop below has a last
        // boundary to go on from.
        definition.m_usColumns = 0;
        definition.m_pXASs.assign(1, 0);
    }
    // Columns missing from the definition are added with both edges on the last boundary, that is
    // with no displayed width, so that the cell's description exists before it is changed.
    while (definition.m_usColumns < cells && definition.m_usColumns < 255) {
        const int16_t last = definition.m_pXASs.back();
        definition.AddColumn(last, last, tablesAutoCell().get());
    }
    if (!displayedOnly && column < definition.m_usColumns) {
        auto* cell = static_cast<TC80*>(definition.m_pTC80s->objectAtIndex(column));
        cell->pTcgrf->ftsWidth = int32_t(widthUnit);
        cell->wWidth = uint16_t(width);
    }
    tablesWriteDefinition(rowEnd, definition);
}

void DOCDocument::SetCellBackgroundColor(uint32_t cp, uint32_t level, uint32_t rowIndex, uint32_t cellIndex,
                                         uint32_t rgba) {
    uint32_t rowStart = 0;
    uint32_t cells = 0;
    PAPX* rowEnd = tablesRowEndRun(this, cp, level, rowIndex, &rowStart, &cells);
    if (!rowEnd) return;
    DefTableShdOperand shading;
    // The shading of all the row's cells is one operand, so the present one is read first to keep
    // the other cells' colours.
    if (const SPRM* sprm = rowEnd->FindSPRM(sprmTDefTableShdRaw)) {
        uint8_t* bytes = sprm->GetData();
        shading.Read(bytes, sprm->m_usParamSize);
        std::free(bytes);
    }
    while (shading.m_pShds->count() < cells) shading.AddRow(0, 0xFFFFFF, 0);
    // A row without cells or shading is left alone. A cell index past the last entry changes the
    // last entry.
    if (shading.m_pShds->count() == 0) return;
    auto* entry =
        static_cast<Shd*>(shading.m_pShds->objectAtIndex(std::min<uint32_t>(cellIndex, shading.m_pShds->count() - 1)));
    if (rgba == kTablesNoFill) {
        entry->cvFore = kTablesAutoColor;
        entry->cvBack = kTablesAutoColor;
    } else {
        entry->cvFore = 0;
        // Turns 0xRRGGBBAA into the file's 0x00BBGGRR and drops the alpha: 0x12345678 becomes
        // 0x00563412.
        entry->cvBack = (rgba >> 24 & 0xFF) | (rgba >> 8 & 0xFF00) | (rgba << 8 & 0xFF0000);
    }
    // Pattern 0 is the clear one, which shows the background colour alone; with automatic colours
    // it means no shading.
    entry->ipat = 0;
    std::vector<uint8_t> bytes(shading.GetLength());
    shading.Write(bytes.data());
    DocHelper::SetPropertyData(rowEnd, sprmTDefTableShdRaw, bytes.data(), uint16_t(bytes.size()));
    // A row that also carries the shading modifier other readers take instead (LibreOffice's
    // saves do) gets the same cells there: else those readers keep the old shading.
    if (rowEnd->FindSPRM(sprmTDefTableShd))
        DocHelper::SetPropertyData(rowEnd, sprmTDefTableShd, bytes.data(), uint16_t(bytes.size()));
}

void DOCDocument::SetTableRTL(uint32_t cp, uint32_t level, uint32_t rowCount, bool rtl) {
    for (uint32_t row = 0; row < rowCount; ++row) {
        const uint32_t rowEnd = tablesRowEndCP(this, cp, level, row);
        // Stops at the first row not found; rows before it keep the new direction.
        if (rowEnd == kNoTableOffset) return;
        SetParagraphPropertyWORD(rowEnd, 1, sprmTFBiDi80, rtl ? 1 : 0);
    }
}

}  // namespace tsr
