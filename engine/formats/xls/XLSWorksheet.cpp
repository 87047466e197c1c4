/*
 * Builds, reads, edits and writes one worksheet of an XLS workbook. While reading,
 * ReadRecordFromStream takes rows, cells, column settings and shared formulas out of the record
 * stream into sorted or appended tables, and leaves the other records in the list the base class
 * keeps. Lookups bisect those tables, so insertions have to keep their order. On saving,
 * PrepareForWritingToStream brings extents and use counts up to date, WriteToStream weaves the
 * tables back in beside anchor records of the list, and WriteOffsetsToStream comes last because it
 * needs the block positions gathered on the way.
 */
#include "engine/formats/xls/XLSWorksheet.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>

#include "engine/formats/xls/XLSCellRecords.h"
#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

constexpr uint16_t kXLSRecordUncalced = 0x005E;
// WriteCellTableToStream closes each block of this many row numbers with a DBCell record.
constexpr uint32_t kXLSRowsPerCellBlock = 32;
// The sheet's last column: a ColInfo range is not split beyond it.
constexpr uint32_t kXLSLastSheetColumn = 255;
constexpr uint16_t kXLSNewColumnWidth = 2048;
// A new worksheet's window: gridlines, row and column headings, zero values, default header
// colour and outline symbols shown.
constexpr uint16_t kXLSNewWindow2Flags = 0x00B6;
constexpr uint16_t kXLSNewWindow2HeaderColour = 0x0040;
constexpr uint16_t kXLSNewWsBoolFlags = 0x04C1;

// Both BOF numbers open a substream, so reading and GetOwnRecordIndex count nesting the same way
// for either.
bool isWorksheetBOFNumber(uint16_t number) { return number == kXLSRecordBOF || number == kXLSRecordBOFBiff4; }

XLSRecordBody newWorksheetRecordBody(const std::vector<uint8_t>& bytes) {
    XLSRecordBody body(static_cast<uint8_t*>(SafeMalloc(static_cast<uint32_t>(bytes.size()))));
    std::copy(bytes.begin(), bytes.end(), body.get());
    return body;
}

// Low byte first, as the file stores words: 0x0037 becomes 37 00.
void appendWorksheetWord(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

XLSWorksheet::XLSWorksheet(XLSDocument* document) : XLSSheet(document, kWorksheet) {}

XLSWorksheet::~XLSWorksheet() = default;

// --- a new worksheet -----------------------------------------------------------------------------

Ref<XLSRecord> XLSWorksheet::CreateDefaultRowHeightRecord(double height) {
    Ref<BIFF::DefaultRowHeight> record = make<BIFF::DefaultRowHeight>();
    // One unit of height is 15 twips, so 20.0 becomes 300, or 15 points. The result must fit 16
    // signed bits, which holds for heights up to 2184.
    const auto twips = static_cast<int16_t>(height * 15);
    // 20.0 is the height treated as standard here; any other is marked as set on purpose, and 0
    // marks the rows as hidden.
    record->SetfUnsynced(height != 20.0);
    record->SetfDyZero(height == 0.0);
    record->SetmiyRw(twips);
    record->SetmiyRwHidden(twips);
    return record;
}

Ref<XLSRecord> XLSWorksheet::CreateDefaultColWidthRecord(double width) {
    Ref<BIFF::DefColWidth> record = make<BIFF::DefColWidth>();
    // The fraction is cut off: 84.0 / 10 is 8.4 and is stored as 8, and a width below 10 gives 0.
    record->SetcchdefColWidth(static_cast<uint16_t>(width / 10));
    return record;
}

void XLSWorksheet::Create() {
    // Inserting at kNoRecord appends, so the order of the calls below is the order of the records
    // in the file. BOF must come first and EOF last, since GetOwnRecordIndex counts depth from
    // them.
    const uint32_t end = kNoRecord;
    auto bytesRecord = [&](uint16_t number, const std::vector<uint8_t>& bytes) {
        InsertDataRecord(number, static_cast<uint16_t>(bytes.size()), newWorksheetRecordBody(bytes), end);
    };
    Ref<BIFF::BOF> bof = make<BIFF::BOF>();
    bof->Create(kXLSSubstreamWorksheet);
    InsertXLSRecord(kXLSRecordBOF, bof, end);
    // The Index and Dimensions records are placed without an extent; PrepareForWritingToStream
    // fills in rows and columns before each save.
    Ref<BIFF::Index> index = make<BIFF::Index>();
    index->Create();
    InsertXLSRecord(kXLSRecordIndex, index, end);
    InsertWordRecord(kXLSRecordCalcMode, 1, end);
    InsertWordRecord(kXLSRecordCalcCount, 100, end);
    InsertWordRecord(kXLSRecordRefMode, 1, end);
    InsertWordRecord(kXLSRecordIteration, 0, end);
    InsertDoubleRecord(kXLSRecordDelta, 0.001, end);
    InsertWordRecord(kXLSRecordSaveRecalc, 1, end);
    InsertWordRecord(kXLSRecordPrintHeaders, 0, end);
    InsertWordRecord(kXLSRecordPrintGridlines, 0, end);
    InsertWordRecord(kXLSRecordGridSet, 1, end);
    bytesRecord(kXLSRecordGuts, std::vector<uint8_t>(8, 0));
    InsertXLSRecord(kXLSRecordDefaultRowHeight, CreateDefaultRowHeightRecord(20.0), end);
    Ref<BIFF::WsBool> options = make<BIFF::WsBool>();
    options->Create(kXLSNewWsBoolFlags);
    InsertXLSRecord(kXLSRecordWsBool, options, end);
    InsertEmptyRecord(kXLSRecordHeader, end);
    InsertEmptyRecord(kXLSRecordFooter, end);
    InsertWordRecord(kXLSRecordHCenter, 0, end);
    InsertWordRecord(kXLSRecordVCenter, 0, end);
    // The body is 34 bytes: eight words, two margins of 8 bytes each and a closing word.
    std::vector<uint8_t> setup;
    for (uint16_t word : {0, 255, 0, 1, 1, 0x0004, 0, 0}) appendWorksheetWord(setup, word);
    for (int margin = 0; margin < 2; ++margin) {
        uint8_t half[8];
        LittleEndian::StoreDouble(half, 0.5);
        setup.insert(setup.end(), half, half + 8);
    }
    appendWorksheetWord(setup, 1);
    bytesRecord(kXLSRecordSetup, setup);
    // This record also marks the place behind which WriteRecordToStream puts the column records,
    // as Dimensions below does for the cell table.
    InsertXLSRecord(kXLSRecordDefColWidth, CreateDefaultColWidthRecord(84.0), end);
    Ref<BIFF::Dimensions> dimensions = make<BIFF::Dimensions>();
    dimensions->Create();
    InsertXLSRecord(kXLSRecordDimensions, dimensions, end);
    Ref<BIFF::Window2> window = make<BIFF::Window2>();
    window->Create(0, 0, kXLSNewWindow2HeaderColour, 0, 0, kXLSNewWindow2Flags);
    InsertXLSRecord(kXLSRecordWindow2, window, end);
    bytesRecord(kXLSRecordPane, {0, 0, 0, 0, 0, 0, 0, 0, 3, 0});
    bytesRecord(kXLSRecordSelection, {3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    std::vector<uint8_t> phonetic;
    for (uint16_t word : {0, 0x0037, 0}) appendWorksheetWord(phonetic, word);
    bytesRecord(kXLSRecordPhoneticPR, phonetic);
    InsertEmptyRecord(kXLSRecordEOF, end);
}

// --- reading -------------------------------------------------------------------------------------

bool XLSWorksheet::ReadRecordFromStream(uint16_t recordNumber, uint16_t length, uint32_t headerPosition,
                                        BaseBinaryInputStream* stream) {
    // A chart embedded in the sheet is a substream of its own: its records are not the sheet's
    // cells, and stay in the list where they stand.
    if (isWorksheetBOFNumber(recordNumber)) {
        // The first BOF belongs to the sheet and leaves the depth at 0; each later one opens an
        // embedded substream.
        if (m_bReadOwnBOF) ++m_nestedSubstreamDepth;
        m_bReadOwnBOF = true;
        return XLSSheet::ReadRecordFromStream(recordNumber, length, headerPosition, stream);
    }
    if (m_nestedSubstreamDepth > 0) {
        // The EOF that closes an embedded substream lowers the depth and is still stored with it.
        // The sheet's own EOF arrives at depth 0 and takes the default path below.
        if (recordNumber == kXLSRecordEOF) --m_nestedSubstreamDepth;
        return XLSSheet::ReadRecordFromStream(recordNumber, length, headerPosition, stream);
    }
    // Kept so that the stream can be set back here when the cell table does not take the record.
    const uint32_t body = stream->GetOffset();
    bool taken = false;
    try {
        switch (recordNumber) {
            case kXLSRecordFormula:
            case kXLSRecordFormulaBiff3:
            // The older formula numbers are filed under the same number as the current one, so
            // cells from all three are made alike.
            case kXLSRecordFormulaBiff4: taken = ReadSingleCellFromStream(kXLSRecordFormula, length, stream); break;
            case kXLSRecordLabelSST:
            case kXLSRecordBlank:
            case kXLSRecordNumber:
            case kXLSRecordBoolErr:
            case kXLSRecordRK: taken = ReadSingleCellFromStream(recordNumber, length, stream); break;
            case kXLSRecordRow: taken = ReadRowFromStream(length, stream); break;
            case kXLSRecordColInfo: taken = ReadColInfoFromStream(length, stream); break;
            case kXLSRecordMulRK: taken = ReadMulRKFromStream(length, stream); break;
            case kXLSRecordMulBlank: taken = ReadMulBlankFromStream(length, stream); break;
            case kXLSRecordDBCell:
            case kXLSRecordUncalced:
                // Recomputed on writing.
                if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
                // The sum is formed in 64 bits, so a body near the 32-bit limit does not wrap
                // around.
                stream->SetOffset(uint64_t{body} + length);
                return true;
            default: return XLSSheet::ReadRecordFromStream(recordNumber, length, headerPosition, stream);
        }
    } catch (const Exception&) {
        // A failure while decoding is treated like a refusal: the raw bytes are read again below.
        taken = false;
    }
    if (taken) return true;
    // A record the cell table cannot take is kept as read, so that a save loses nothing; a body
    // the stream does not hold still raises "Read Error" there.
    stream->SetOffset(body);
    // The record is stored, yet the answer is false, because it did not reach the cell table.
    XLSSheet::ReadRecordFromStream(recordNumber, length, headerPosition, stream);
    return false;
}

bool XLSWorksheet::ReadSingleCellFromStream(uint16_t recordNumber, uint16_t length, BaseBinaryInputStream* stream) {
    // A formula that fails after its shared formula was read gives that back too: the SHRFMLA
    // record is read again as a record of the list, and must not be written twice.
    const size_t sharedBefore = m_pSharedFormula.size();
    Ref<XLSCell> cell = make<XLSCell>(recordNumber);
    bool read = false;
    try {
        read = cell->ReadFromStream(this, GetReadWriteHelper(), stream, length);
    } catch (const Exception&) {
        // The exception goes on to ReadRecordFromStream, which sets the stream back and keeps the
        // record raw.
        m_pSharedFormula.resize(sharedBefore);
        throw;
    }
    if (!read) {
        m_pSharedFormula.resize(sharedBefore);
        return false;
    }
    InsertCell(std::move(cell));
    return true;
}

bool XLSWorksheet::ReadRowFromStream(uint16_t length, BaseBinaryInputStream* stream) {
    Ref<XLSRow> row = make<XLSRow>();
    if (!row->ReadFromStream(GetReadWriteHelper(), stream, length)) return false;
    InsertRow(std::move(row));
    return true;
}

bool XLSWorksheet::ReadColInfoFromStream(uint16_t length, BaseBinaryInputStream* stream) {
    Ref<BIFF::ColInfo> record = make<BIFF::ColInfo>();
    if (!record->ReadFromStream(GetReadWriteHelper(), stream, length)) return false;
    // A range is split into one entry per column, because GetCol looks for an exact column: 2 to 5
    // becomes entries 2, 3, 4 and 5. A range that ends before it starts, such as 7 to 3, or starts
    // past the last sheet column, gives one entry for its first column.
    const uint32_t first = record->GetcolFirst();
    // A range that runs to column 65,535 would otherwise make 65,536 entries.
    const uint32_t last = std::max(first, std::min<uint32_t>(record->GetcolLast(), kXLSLastSheetColumn));
    // The record itself becomes the entry of the first column; the copies made from it below get
    // both ends set again.
    record->SetcolLast(static_cast<uint16_t>(first));
    auto append = [&](Ref<BIFF::ColInfo> colInfo) {
        Ref<XLSCol> column = make<XLSCol>();
        column->SetColInfo(std::move(colInfo));
        // Entries are appended without sorting, so GetCol's bisection relies on ColInfo records
        // arriving in column order.
        m_pColInfos_.push_back(std::move(column));
    };
    append(record);
    for (uint32_t column = first + 1; column <= last; ++column) {
        // Each column owns its record, so changing the width of one does not change its
        // neighbours.
        Ref<BIFF::ColInfo> copy = record->copy();
        copy->SetcolFirst(static_cast<uint16_t>(column));
        copy->SetcolLast(static_cast<uint16_t>(column));
        append(std::move(copy));
    }
    return true;
}

namespace {

// A run of cells read and made into single cells of the record number, each filed in the sheet.
template <typename Run>
bool explodeCellRun(XLSWorksheet* sheet, uint16_t cellRecordNumber, uint16_t length, BaseBinaryInputStream* stream,
                    void (XLSCell::*create)(const Run*, uint32_t)) {
    // The run is read in full before a cell is filed. A refused run therefore leaves no cells
    // behind, and the caller can keep the record raw without storing its cells twice.
    Ref<Run> record = make<Run>();
    if (!record->ReadFromStream(sheet->GetReadWriteHelper(), stream, length)) return false;
    for (uint32_t i = 0; i < record->GetEntryCount(); ++i) {
        Ref<XLSCell> cell = make<XLSCell>(cellRecordNumber);
        (cell.get()->*create)(record.get(), i);
        sheet->InsertCell(std::move(cell));
    }
    return true;
}

}  // namespace

// A run of three blank cells becomes three Blank cells, so later edits need not know about runs.
bool XLSWorksheet::ReadMulBlankFromStream(uint16_t length, BaseBinaryInputStream* stream) {
    return explodeCellRun<BIFF::MulBlank>(this, kXLSRecordBlank, length, stream, &XLSCell::CreateFromMulBlank);
}

// As with blanks, each entry becomes an RK cell of its own.
bool XLSWorksheet::ReadMulRKFromStream(uint16_t length, BaseBinaryInputStream* stream) {
    return explodeCellRun<BIFF::MulRk>(this, kXLSRecordRK, length, stream, &XLSCell::CreateFromMulRK);
}

bool XLSWorksheet::ReadSharedFormulaWithHeaderFromStream(XLSRecordReadWriteHelper* helper,
                                                         BaseBinaryInputStream* stream) {
    Ref<XLSSharedFormula> shared = make<XLSSharedFormula>();
    if (!shared->ReadFromStreamWithHeader(helper, stream)) return false;
    // New formulas go at the end; ReadSingleCellFromStream relies on this when it cuts the list
    // back to its earlier size.
    m_pSharedFormula.push_back(std::move(shared));
    return true;
}

// --- lookups -------------------------------------------------------------------------------------

namespace {

// The rows and cells are kept sorted; these find the first entry of a key by bisection.
bool rowNumberBelow(const Ref<XLSRow>& row, uint16_t number) { return row->GetRow() < number; }
bool columnNumberBelow(const Ref<XLSCol>& column, uint32_t number) { return column->GetCol() < number; }

}  // namespace

XLSRow* XLSWorksheet::GetRow(uint16_t row) const {
    // Cells are read, written and moved in row order: the row found last, and the one after it,
    // are tried before a bisection, so that filing a sheet's cells stays linear in them.
    const size_t count = m_pRows.size();
    // m_lastRowFound is a hint, not a promise: insertions can shift the rows, so the index is
    // checked against the size and the row number compared again. If it stands on row 9, asking
    // for row 9 hits at the first step and row 10, when it is the next entry, at the second.
    for (size_t at = m_lastRowFound; at < count && at <= m_lastRowFound + 1; ++at) {
        const uint16_t number = m_pRows[at]->GetRow();
        // The rows are sorted, so a larger number here rules out the entry after it.
        if (number > row) break;
        // The first of equal keys, as the bisection gives.
        if (number == row && (at == 0 || m_pRows[at - 1]->GetRow() != row)) {
            m_lastRowFound = at;
            return m_pRows[at].get();
        }
    }
    // The list must be sorted by row number; of equal numbers the first is found.
    auto at = std::lower_bound(m_pRows.begin(), m_pRows.end(), row, rowNumberBelow);
    if (at == m_pRows.end() || (*at)->GetRow() != row) return nullptr;
    m_lastRowFound = static_cast<size_t>(at - m_pRows.begin());
    return at->get();
}

XLSCol* XLSWorksheet::GetCol(uint32_t column) const {
    auto at = std::lower_bound(m_pColInfos_.begin(), m_pColInfos_.end(), column, columnNumberBelow);
    // A column without an entry answers null, even when entries stand on both sides of it.
    return at != m_pColInfos_.end() && (*at)->GetCol() == column ? at->get() : nullptr;
}

XLSCell* XLSWorksheet::GetCell(uint32_t column, uint32_t row) const {
    // The row and column are cut to 16 bits, so row 65,536 would look up row 0; callers must stay
    // below that.
    XLSRow* found = GetRow(static_cast<uint16_t>(row));
    return found ? found->GetCell(static_cast<uint16_t>(column)) : nullptr;
}

FormulaInfo* XLSWorksheet::GetCellFormulaInfo(uint32_t column, uint32_t row) const {
    XLSCell* cell = GetCell(column, row);
    return cell ? cell->GetFormulaInfo() : nullptr;
}

XLSSharedFormula* XLSWorksheet::FindSharedFormulaForCell(uint16_t column, uint16_t row) const {
    // The first formula that accepts the cell wins, so the order in which they were read decides
    // between overlapping ones.
    for (const Ref<XLSSharedFormula>& shared : m_pSharedFormula)
        if (shared->IsForCell(column, row)) return shared.get();
    return nullptr;
}

BIFF::DefaultRowHeight* XLSWorksheet::GetDefaultRowHeight() {
    // The record is searched for on the first call and held from then on; while none is found,
    // each call searches again.
    if (!m_pDefaultRowHeight)
        m_pDefaultRowHeight = GetClassRecordAt<BIFF::DefaultRowHeight>(GetRecordIndex(kXLSRecordDefaultRowHeight),
                                                                       kXLSRecordDefaultRowHeight);
    return m_pDefaultRowHeight.get();
}

bool XLSWorksheet::GetDimensions(uint32_t* firstRow, uint32_t* lastRow, uint16_t* firstColumn,
                                 uint16_t* lastColumn) const {
    // The low ends start at the maximum and the high ends at 0, so the first row and the first
    // cells set both.
    uint32_t rowLow = 0xFFFFFFFF;
    uint32_t rowHigh = 0;
    uint16_t columnLow = 0xFFFF;
    uint16_t columnHigh = 0;
    bool anyCells = false;
    const XLSRow* previous = nullptr;
    for (const Ref<XLSRow>& row : m_pRows) {
        // Of two rows with one number only the first is written and holds the cells: the second's
        // column range would widen the sheet's with columns no record of the writing holds.
        if (previous && previous->GetRow() == row->GetRow()) continue;
        previous = row.get();
        rowLow = std::min<uint32_t>(rowLow, row->GetRow());
        rowHigh = std::max<uint32_t>(rowHigh, row->GetRow());
        uint16_t first = 0;
        uint16_t last = 0;
        if (row->GetMinMaxCols(&first, &last)) {
            anyCells = true;
            columnLow = std::min(columnLow, first);
            columnHigh = std::max(columnHigh, last);
        }
    }
    // Without rows the start values above must not leave as an extent. Rows without cells do
    // count: a sheet with bare rows 3 and 10 answers rows 3 to 10 and columns 0 to 0.
    if (m_pRows.empty()) rowLow = rowHigh = 0;
    if (!anyCells) columnLow = columnHigh = 0;
    // The ends are inclusive, and a caller may pass null for one it does not need, as
    // WriteCellTableToStream does for the columns.
    if (firstRow) *firstRow = rowLow;
    if (lastRow) *lastRow = rowHigh;
    if (firstColumn) *firstColumn = columnLow;
    if (lastColumn) *lastColumn = columnHigh;
    return !m_pRows.empty();
}

// --- creating and filing -------------------------------------------------------------------------

XLSRow* XLSWorksheet::GetOrCreateRow(uint16_t row) {
    if (XLSRow* found = GetRow(row)) return found;
    Ref<XLSRow> created = make<XLSRow>();
    created->CreateRow();
    created->SetRowNumber(row);
    // The pointer is taken before the reference is moved away. It stays good because the list
    // holds the row object itself, even when the list's own storage moves.
    XLSRow* answer = created.get();
    InsertRow(std::move(created));
    return answer;
}

XLSCol* XLSWorksheet::GetOrCreateCol(uint32_t column) {
    if (XLSCol* found = GetCol(column)) return found;
    Ref<BIFF::ColInfo> record = make<BIFF::ColInfo>();
    record->Create(static_cast<uint16_t>(column), static_cast<uint16_t>(column), kXLSNewColumnWidth, 0, 0, 0);
    Ref<XLSCol> created = make<XLSCol>();
    created->SetColInfo(std::move(record));
    XLSCol* answer = created.get();
    // Filed at its sorted place, which GetCol's bisection needs.
    InsertBehindEqualKeys(m_pColInfos_, std::move(created), [](const XLSCol* entry) { return entry->GetCol(); });
    return answer;
}

XLSCell* XLSWorksheet::GetOrCreateCell(uint32_t column, uint32_t row) {
    // The row is made first, because a new cell takes its format index from it.
    XLSRow* owner = GetOrCreateRow(static_cast<uint16_t>(row));
    if (XLSCell* found = owner->GetCell(static_cast<uint16_t>(column))) return found;
    Ref<XLSCell> cell = make<XLSCell>(kXLSRecordBlank);
    cell->Setup(static_cast<uint16_t>(row), static_cast<uint16_t>(column), owner->GetIxfe());
    XLSCell* answer = cell.get();
    owner->InsertCell(std::move(cell));
    return answer;
}

void XLSWorksheet::InsertRow(Ref<XLSRow> row) {
    // Behind equal keys means that the row filed first stays the one GetRow finds and the one that
    // is written. A null row is ignored.
    if (row) InsertBehindEqualKeys(m_pRows, std::move(row), [](const XLSRow* entry) { return entry->GetRow(); });
}

void XLSWorksheet::InsertCell(Ref<XLSCell> cell) {
    if (!cell) return;
    // The row number is read from the cell before the cell is handed over, since the object of the
    // call is evaluated ahead of its arguments. A cell whose row has no record yet gets a new row.
    GetOrCreateRow(cell->GetRow())->InsertCell(std::move(cell));
}

// --- the move pass -------------------------------------------------------------------------------

Ref<XLSMoveCellReferences> XLSWorksheet::CreateMover(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn,
                                                     uint16_t lastRow, int32_t columnsMoved, int32_t rowsMoved) {
    // Gathers the sheet, the block of cells and the distance it moves into one object, which is
    // passed to every formula affected.
    Ref<XLSMoveCellReferences> mover = make<XLSMoveCellReferences>();
    mover->SetpSheet(this);
    mover->SetusColStart(firstColumn);
    mover->SetusRowStart(firstRow);
    mover->SetusColEnd(lastColumn);
    mover->SetusRowEnd(lastRow);
    mover->SetiMoveCols(columnsMoved);
    mover->SetiMoveRows(rowsMoved);
    return mover;
}

void XLSWorksheet::MoveReferences(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn, uint16_t lastRow,
                                  int32_t columnsMoved, int32_t rowsMoved) {
    Ref<XLSMoveCellReferences> mover = CreateMover(firstColumn, firstRow, lastColumn, lastRow, columnsMoved, rowsMoved);
    // References within the sheet come first, in cell formulas and then in shared ones; 3-D
    // references follow as a separate pass.
    for (const Ref<XLSRow>& row : m_pRows)
        for (const Ref<XLSCell>& cell : row->GetCells())
            if (XLSFormula* formula = cell->GetXLSFormula()) formula->MoveReferences(mover.get());
    for (const Ref<XLSSharedFormula>& shared : m_pSharedFormula) shared->MoveReferences(mover.get());
    // 3-D references may stand in other sheets, so the document runs that pass; a sheet without a
    // document can only handle its own.
    if (m_pDocument_) {
        m_pDocument_->MoveReferences3d(mover.get());
    } else {
        MoveReferences3d(mover.get());
    }
}

// The cells of a shared formula hold one set of offsets, which the move recomputes from where the
// first cell and each target land. A band inserted or deleted inside the formula's block, or
// between some cells and what they name, moves cells and targets by different amounts, so those
// offsets are right for the first cell only: the others whose offsets would differ take the
// shared tokens resolved at their own position, which then move as any cell formula's do.
void XLSWorksheet::UnshareFormulasTheMoveSplits(uint16_t firstColumn, uint16_t firstRow, int32_t columnsMoved,
                                                int32_t rowsMoved) {
    if (m_pSharedFormula.empty()) return;
    // The moved block runs from the given corner to the end of the sheet. This must run before
    // MoveReferences, while tokens and cells still stand at their old places.
    Ref<XLSMoveCellReferences> mover = CreateMover(firstColumn, firstRow, 0xFFFF, 0xFFFF, columnsMoved, rowsMoved);
    // Cells are grouped by shared formula, so its tokens are written out and moved for the first
    // cell once, not again for each user.
    std::unordered_map<XLSSharedFormula*, std::vector<XLSFormula*>> users;
    for (const Ref<XLSRow>& row : m_pRows) {
        for (const Ref<XLSCell>& cell : row->GetCells()) {
            XLSFormula* formula = cell->GetXLSFormula();
            // A formula that has its own tokens has nothing to be separated from.
            if (!formula || !formula->GetFormula()->HasFlag(BIFF::Formula::kSharedFormulaFlag)) continue;
            if (XLSSharedFormula* shared = FindSharedFormulaForCell(cell->GetCol(), cell->GetRow()))
                users[shared].push_back(formula);
        }
    }
    for (const auto& [shared, formulas] : users) {
        // Without relative references there are no offsets to differ, so such a formula stays
        // shared.
        std::vector<uint8_t> tokens;
        if (!shared->HasRelativeReferences() || !WriteXLSFormulaBytes(shared->GetParsedFormula(), nullptr, &tokens))
            continue;
        // This is what the shared formula will hold after the move, seen from its first cell; each
        // user is measured against it.
        const std::vector<uint8_t> sharedAfter =
            MovedXLSFormulaBytes(tokens, mover.get(), shared->GetcolFirst(), shared->GetrwFirst());
        for (XLSFormula* formula : formulas) {
            const uint16_t column = formula->GetFormula()->Getcol(), row = formula->GetFormula()->Getrw();
            // Take a formula from row 1 down that names the cell one row above, and a row inserted
            // at row 5, counting from 0. The cell in row 5 goes to 6 while its target in row 4
            // stays, so its offset turns from -1 to -2. The first cell keeps -1, so the cell in
            // row 5 gets its own tokens.
            if (MovedXLSFormulaBytes(tokens, mover.get(), column, row) != sharedAfter)
                formula->TakeSharedTokens(tokens, column, row);
        }
    }
}

void XLSWorksheet::MoveReferences3d(XLSMoveCellReferences* mover) {
    // The mover describes the sheet whose cells move, which need not be this one.
    for (const Ref<XLSRow>& row : m_pRows)
        for (const Ref<XLSCell>& cell : row->GetCells())
            if (XLSFormula* formula = cell->GetXLSFormula()) formula->MoveReferences3d(mover);
    for (const Ref<XLSSharedFormula>& shared : m_pSharedFormula) shared->MoveReferences3d(mover);
}

// --- writing -------------------------------------------------------------------------------------

uint32_t XLSWorksheet::GetOwnRecordIndex(uint16_t recordNumber) const {
    // The sheet's BOF raises the depth to 1 and an embedded chart's BOF to 2. A Dimensions record
    // of a chart thus lies at depth 2 and is not mistaken for the sheet's.
    uint32_t depth = 0;
    for (uint32_t i = 0; i < m_pRecords.size(); ++i) {
        const uint16_t number = m_pRecords[i]->GetRecordNumber();
        if (isWorksheetBOFNumber(number)) {
            ++depth;
        } else if (number == kXLSRecordEOF && depth > 0) {
            --depth;
        }
        // The closing EOF of the sheet itself lies at depth 0 once counted.
        if (number == recordNumber && (depth == 1 || (number == kXLSRecordEOF && depth == 0))) return i;
    }
    return kNoRecord;
}

void XLSWorksheet::PrepareSharedFormulaForWritingToStream() {
    for (const Ref<XLSSharedFormula>& shared : m_pSharedFormula) {
        // Marks and counts from an earlier save are cleared, since cells may have been changed or
        // unshared in between.
        shared->SetwrittenOut(false);
        shared->SetcUse(0);
    }
    for (const Ref<XLSRow>& row : m_pRows) {
        for (const Ref<XLSCell>& cell : row->GetCells()) {
            XLSFormula* formula = cell->GetXLSFormula();
            // Cells that took their own tokens no longer carry the flag and so are not counted as
            // users.
            if (!formula || !formula->GetFormula()->HasFlag(BIFF::Formula::kSharedFormulaFlag)) continue;
            if (XLSSharedFormula* shared = FindSharedFormulaForCell(cell->GetCol(), cell->GetRow()))
                shared->SetcUse(static_cast<uint8_t>(shared->GetcUse() + 1));
        }
    }
}

bool XLSWorksheet::PrepareForWritingToStream() {
    if (!XLSSheet::PrepareForWritingToStream()) return false;
    uint32_t firstRow = 0;
    uint32_t rowLimit = 0;
    uint16_t firstColumn = 0;
    uint16_t columnLimit = 0;
    if (GetDimensions(&firstRow, &rowLimit, &firstColumn, &columnLimit)) {
        // The records hold the end as one past the last: rows 3 to 10 are stored as 3 and 11. An
        // empty sheet keeps zeros throughout.
        ++rowLimit;
        ++columnLimit;
    }
    if (auto* index = GetClassRecordAt<BIFF::Index>(GetOwnRecordIndex(kXLSRecordIndex), kXLSRecordIndex)) {
        index->SetrwMic(firstRow);
        index->SetrwMac(rowLimit);
    }
    if (auto* dimensions =
            GetClassRecordAt<BIFF::Dimensions>(GetOwnRecordIndex(kXLSRecordDimensions), kXLSRecordDimensions)) {
        dimensions->SetrwMic(firstRow);
        dimensions->SetrwMac(rowLimit);
        dimensions->SetcolMic(firstColumn);
        dimensions->SetcolMac(columnLimit);
    }
    // Counting has to precede the writing of the cells and starts from zero on each save.
    if (!m_pSharedFormula.empty()) PrepareSharedFormulaForWritingToStream();
    return true;
}

void XLSWorksheet::FindCellTableAnchors() {
    // The anchors are pointers to records of the list, compared by identity in
    // WriteRecordToStream, so they have to be found anew for each write.
    m_pDefColWidthRecord = GetRecordAt(GetOwnRecordIndex(kXLSRecordDefColWidth));
    m_pDimensionsRecord = GetRecordAt(GetOwnRecordIndex(kXLSRecordDimensions));
    m_pCellTableAnchor = nullptr;
    if (!m_pDimensionsRecord) {
        // Without a Dimensions record the cell table goes in front of Window2, or in front of the
        // closing EOF when that is missing too.
        uint32_t at = GetOwnRecordIndex(kXLSRecordWindow2);
        if (at == kNoRecord) at = GetOwnRecordIndex(kXLSRecordEOF);
        m_pCellTableAnchor = GetRecordAt(at);
    }
    // Without a DefColWidth record the columns go before the Dimensions record, or with the
    // cell table where that has no Dimensions record either.
    m_pColInfoAnchor = m_pDefColWidthRecord ? nullptr : m_pDimensionsRecord ? m_pDimensionsRecord : m_pCellTableAnchor;
}

bool XLSWorksheet::WriteToStream(BaseBinaryOutputStream* stream) {
    FindCellTableAnchors();
    // Positions of an earlier save must not reach the Index record when this pass writes no cell
    // table.
    m_dbCellPositions.clear();
    const bool written = XLSSheet::WriteToStream(stream);
    // The anchors hold for this pass alone; left set, they could point to records that a later
    // edit removes.
    m_pDefColWidthRecord = m_pDimensionsRecord = m_pColInfoAnchor = m_pCellTableAnchor = nullptr;
    return written;
}

bool XLSWorksheet::WriteRecordToStream(XLSDocumentRecord* record, XLSRecordReadWriteHelper* helper,
                                       BaseBinaryOutputStream* stream) {
    // Unset anchors are null, so a null record would otherwise match them.
    if (!record) return false;
    // These two anchors get their tables in front of them. When both are the same record, the
    // columns come before the cells.
    if (record == m_pColInfoAnchor && !WriteColInfoToStream(helper, stream)) return false;
    if (record == m_pCellTableAnchor && !WriteCellTableToStream(helper, stream)) return false;
    if (!XLSSheet::WriteRecordToStream(record, helper, stream)) return false;
    // Here the tables follow their record: cells behind Dimensions, columns behind DefColWidth.
    if (record == m_pDimensionsRecord) return WriteCellTableToStream(helper, stream);
    if (record == m_pDefColWidthRecord) return WriteColInfoToStream(helper, stream);
    return true;
}

bool XLSWorksheet::WriteColInfoToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) {
    // One record goes out per entry, so a range split on reading is written as single columns.
    for (const Ref<XLSCol>& column : m_pColInfos_)
        if (!WriteXLSRecordWithHeader(column->GetColInfo(), kXLSRecordColInfo, helper, stream)) return false;
    return true;
}

bool XLSWorksheet::WriteCellTableToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) {
    m_dbCellPositions.clear();
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    if (!GetDimensions(&firstRow, &lastRow, nullptr, nullptr)) return true;
    // Rounds up to whole blocks of 32 row numbers, counted from the first row. Rows 3 to 70 give
    // (67 + 32) / 32 = 3 blocks: 3 to 34, 35 to 66 and 67 to 70.
    const uint32_t blocks = (lastRow - firstRow + kXLSRowsPerCellBlock) / kXLSRowsPerCellBlock;
    // The rows are sorted: each block takes up where the one before it stopped.
    size_t next = 0;
    std::vector<const XLSRow*> rows;
    std::vector<uint8_t> dbCell;
    for (uint32_t block = 0; block < blocks; ++block) {
        const uint32_t low = firstRow + block * kXLSRowsPerCellBlock;
        const uint32_t high = std::min(low + kXLSRowsPerCellBlock - 1, lastRow);
        rows.clear();
        while (next < m_pRows.size() && m_pRows[next]->GetRow() < low) ++next;
        for (; next < m_pRows.size() && m_pRows[next]->GetRow() <= high; ++next) {
            // Of two rows with one number only the first is written.
            if (rows.empty() || rows.back()->GetRow() != m_pRows[next]->GetRow()) rows.push_back(m_pRows[next].get());
        }
        const uint32_t blockStart = stream->GetPosition();
        // The first four bytes are held free for the distance set below. A block without rows
        // writes them as zeros and nothing more, so there is still one DBCell per block.
        dbCell.assign(4, 0);
        if (!rows.empty()) {
            uint32_t afterFirstRow = 0;
            for (const XLSRow* row : rows) {
                if (!row->WriteRowToStream(helper, stream)) return false;
                // 0 means not set yet; the position behind a written record cannot be 0.
                if (afterFirstRow == 0) afterFirstRow = stream->GetPosition();
            }
            // The first offset counts from the end of the first Row record, each later one from
            // the start of the previous row's cells. Say a block starts at 1000 with two Row
            // records of 20 bytes, and the first row's cells take 30 bytes. The cells then start
            // at 1040 and 1070, and the offsets are 1040 - 1020 = 20 and 1070 - 1040 = 30.
            uint32_t previous = afterFirstRow;
            for (const XLSRow* row : rows) {
                const uint32_t cells = stream->GetPosition();
                appendWorksheetWord(dbCell, static_cast<uint16_t>(cells - previous));
                previous = cells;
                if (!row->WriteCellsToStream(helper, stream)) return false;
            }
            // The distance back from the DBCell record to the block's first Row record. If the
            // cells in the example above end at 1084, it is 84.
            LittleEndian::StoreDWord(dbCell.data(), stream->GetPosition() - blockStart);
        }
        // Taken before the record is written, so it is the place of its header. Empty blocks add a
        // position too, which keeps the list in step with the block numbers.
        m_dbCellPositions.push_back(stream->GetPosition());
        if (!XLSDocument::WriteRecord(stream, kXLSRecordDBCell, dbCell.data(), static_cast<uint16_t>(dbCell.size())))
            return false;
    }
    return true;
}

bool XLSWorksheet::WriteOffsetsToStream(BaseBinaryOutputStream* stream) {
    // This has to follow WriteToStream, which fills m_dbCellPositions; before it the block
    // positions are missing or belong to an earlier save.
    if (!XLSSubstream::WriteOffsetsToStream(stream)) return false;
    return WriteIndexOffsetsToStream(stream, GetOwnRecordIndex(kXLSRecordIndex),
                                     GetRecordAt(GetOwnRecordIndex(kXLSRecordDefColWidth)), m_dbCellPositions);
}

}  // namespace tsr
